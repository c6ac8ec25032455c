/*
 * Builds the Spanish texts that explain a failed download: the host label, a line for a header
 * probe, an explanation per HTTP status, technical answer lines and a short snippet of a received
 * body. Every text that could hold the stream address goes through redact() first. redact() swaps
 * the address for its host label and masks path segments and account parts. bodySnippet() reads
 * the start of a downloaded file, rejects it when it looks binary, redacts it and caps it at 300
 * graphemes.
 */
#include "downloads/DownloadProblems.h"

#include "foundation/ByteText.h"
#include "foundation/Localized.h"
#include "foundation/Redaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DownloadProblems {

QString hostLabel(const QUrl &url)
{
    QString label = url.host();
    if (label.isEmpty())
        label = u"—"_s;
    if (url.port() >= 0)
        label += QLatin1Char(':') + QString::number(url.port());
    return label;
}

// Without a status no HTTP answer came, so the line carries the transport error, or a dash when
// that is missing too.
QString peekLine(const PeekAnswer &answer)
{
    if (!answer.status)
        return L("Sin respuesta del servidor") + u": "_s + answer.transportError.value_or(u"—"_s);
    QStringList pieces { u"HTTP "_s + QString::number(*answer.status) };
    if (answer.contentType && !answer.contentType->isEmpty())
        pieces.append(*answer.contentType);
    // A size of zero or less is left out rather than printed as "0 B".
    if (answer.totalLength && *answer.totalLength > 0)
        pieces.append(ByteText::size(*answer.totalLength));
    return L("Respuesta del servidor") + u": "_s + pieces.join(u" · "_s);
}

// Statuses are grouped: 401/403 access, 404/410 gone, 429 throttled and 500–599 server faults. Any
// other status, 302 for example, gets a generic title and no hint.
DownloadProblem httpProblem(int status, const std::optional<QUrl> &url)
{
    const QString code = QString::number(status);
    DownloadProblem problem;
    if (status == 401 || status == 403) {
        problem.title = L("Acceso denegado");
        problem.message = L("El servidor rechazó la descarga") + u" (HTTP "_s + code + u")."_s;
        problem.hint = L("Suele pasar cuando la cuenta caducó, cuando no quedan conexiones libres o cuando el panel no permite descargar.");
    } else if (status == 404 || status == 410) {
        problem.title = L("Archivo no encontrado");
        problem.message = L("El servidor ya no tiene este archivo.");
        problem.hint = L("Puede que lo hayan quitado del panel. Prueba a actualizar la lista.");
    } else if (status == 429) {
        problem.title = L("Demasiadas peticiones");
        problem.message = L("El servidor pide esperar") + u" (HTTP 429)."_s;
        problem.hint = L("Baja el número de descargas a la vez e inténtalo más tarde.");
    } else if (status >= 500 && status <= 599) {
        problem.title = L("Error del servidor");
        problem.message = L("El servidor falló al responder") + u" (HTTP "_s + code + u")."_s;
        problem.hint = L("Suele ser temporal. Reintenta en unos minutos.");
    } else {
        problem.title = L("Respuesta inesperada") + u" (HTTP "_s + code + u")"_s;
        problem.message = L("El servidor respondió con el código HTTP") + u" "_s + code + u"."_s;
    }
    // Only the host and port go into the details, never the full address.
    if (url)
        problem.details.append(L("Servidor") + u": "_s + hostLabel(*url));
    return problem;
}

// For status 403, type text/html and a size of 512 this gives "Respuesta: HTTP 403 · text/html ·
// 512 bytes". A missing response leaves only the body line, if there is one.
QStringList responseDetails(const std::optional<ResponseFacts> &response, qint64 size, const std::optional<QString> &body)
{
    QStringList lines;
    if (response) {
        QString line = L("Respuesta") + u": "_s + u"HTTP "_s + QString::number(response->status);
        if (response->contentType)
            line += u" · "_s + *response->contentType;
        line += u" · "_s + QString::number(size) + u" bytes"_s;
        lines.append(line);
        if (response->server)
            lines.append(L("Software del servidor") + u": "_s + *response->server);
    }
    if (body)
        lines.append(L("Contenido recibido") + u": "_s + *body);
    return lines;
}

// Reads at most the first 600 bytes, so even a large downloaded file costs one short read.
std::optional<QString> bodySnippet(const QString &localFile, const std::optional<QUrl> &url)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(600);
    file.close();
    if (bytes.isEmpty())
        return std::nullopt;
    const QString text = QString::fromUtf8(bytes);
    int controls = 0;
    // Characters below 9 and U+FFFD, the mark of bytes that are not UTF-8, are counted. Three or
    // more mean the body is binary and nothing is shown.
    for (char32_t c : text.toUcs4()) {
        if (c < 9 || c == 0xFFFD)
            ++controls;
    }
    if (controls >= 3)
        return std::nullopt;
    // Every run of whitespace, line breaks included, becomes one space, so the snippet fits on a
    // single details line.
    const QString joined = text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    if (joined.isEmpty())
        return std::nullopt;
    const QString redacted = redact(joined, url);
    // The cut counts graphemes rather than UTF-16 units, so an emoji or an accented letter is
    // never split. The 300th boundary is the end of the 300th grapheme, and a shorter text is kept
    // whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, redacted);
    int count = 0;
    qsizetype end = redacted.size();
    while (graphemes.toNextBoundary() >= 0) {
        if (++count == 300) {
            end = graphemes.position();
            break;
        }
    }
    return redacted.left(end);
}

namespace {

// Common path words stay readable, since masking them would hide nothing secret and blur the
// details.
const QSet<QString> &plainSegments()
{
    static const QSet<QString> words { u"movie"_s, u"series"_s, u"live"_s, u"video"_s, u"videos"_s, u"streaming"_s, u"play"_s };
    return words;
}

// The last segment is the file name and is dropped; for "/movie/abc/def/12.mp4" the candidates are
// "movie", "abc" and "def".
void addPathCandidates(const QString &path, QStringList *candidates)
{
    QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty())
        segments.removeLast();
    candidates->append(segments);
}

} // namespace

// Without an address only the general redaction runs.
QString redact(const QString &text, const std::optional<QUrl> &url)
{
    if (!url)
        return Redaction::redact(text);
    QString result = text;
    const QString label = hostLabel(*url);
    // The address is replaced in three spellings because the text may quote it encoded, decoded or
    // in QUrl's default form.
    for (const QString &form : { url->toString(QUrl::FullyEncoded), url->toString(QUrl::PrettyDecoded), url->toString() }) {
        if (!form.isEmpty())
            result.replace(form, label);
    }

    QStringList candidates;
    addPathCandidates(url->path(QUrl::FullyEncoded), &candidates);
    addPathCandidates(url->path(QUrl::FullyDecoded), &candidates);
    // The account name and password are collected both encoded and decoded, so either spelling in
    // the text is masked.
    for (QUrl::ComponentFormattingOption form : { QUrl::FullyEncoded, QUrl::FullyDecoded }) {
        if (!url->userName(form).isEmpty())
            candidates.append(url->userName(form));
        if (!url->password(form).isEmpty())
            candidates.append(url->password(form));
    }
    candidates.removeDuplicates();
    // Longest first, so that a secret holding a shorter one is masked whole.
    std::stable_sort(candidates.begin(), candidates.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QString bullets = u"•••"_s;
    for (const QString &candidate : std::as_const(candidates)) {
        // Pieces shorter than 3 characters are skipped because they would match too much ordinary
        // text, and the plain words are matched without regard to case.
        if (candidate.size() < 3 || plainSegments().contains(candidate.toLower()))
            continue;
        result.replace(candidate, bullets);
    }
    return Redaction::redact(result);
}

} // namespace DownloadProblems
