#pragma once

#include "downloads/DownloadProblem.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What a header probe of a download address learnt.
struct PeekAnswer
{
    // Absent when no HTTP answer arrived.
    std::optional<int> status;
    std::optional<QString> contentType;
    std::optional<qint64> contentLength;
    std::optional<qint64> totalLength;
    // Why the request failed before any answer.
    std::optional<QString> transportError;
};

// The parts of an HTTP answer the problem details name.
struct ResponseFacts
{
    int status = 0;
    std::optional<QString> contentType;
    // The "Server" header.
    std::optional<QString> server;
};

// The builders of the texts that explain a failed download. Pure; safe on any thread. They never
// write an account name or password that travels in a stream address.
namespace DownloadProblems {

// The address's host ("—" without one) and ":" and the port when it names one.
QString hostLabel(const QUrl &url);

// "Respuesta del servidor: HTTP 200 · video/mp4 · 1,5 GB", or "Sin respuesta del servidor: …".
QString peekLine(const PeekAnswer &answer);

// The explanation of an HTTP status that refused a download.
DownloadProblem httpProblem(int status, const std::optional<QUrl> &url);

// The technical lines of a rejected answer: status, type and size; server software; the start of
// what was received.
QStringList responseDetails(const std::optional<ResponseFacts> &response, qint64 size, const std::optional<QString> &body);

// The start of a received body as one line of at most 300 characters, redacted; nothing when the
// file cannot be read, is empty or is not text.
std::optional<QString> bodySnippet(const QString &localFile, const std::optional<QUrl> &url);

// The text with the address replaced by its host and port, and the path segments before the file
// name and the account of the address masked; then the general redaction (query values,
// registered secrets).
QString redact(const QString &text, const std::optional<QUrl> &url);

} // namespace DownloadProblems
