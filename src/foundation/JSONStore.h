#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace JSONStore {

// Pretty-printed JSON with sorted keys (QJsonObject keeps its keys sorted).
QByteArray encode(const QJsonValue &value);

// Writes atomically: the old file stays whole until the new one is complete.
bool write(const QString &path, const QJsonValue &value);
bool writeBytes(const QString &path, const QByteArray &bytes);

// Reads a JSON file; nothing when the file is missing or not JSON.
std::optional<QJsonValue> read(const QString &path);
// The array or object a file's bytes hold; nothing when they are not JSON.
std::optional<QJsonValue> parse(const QByteArray &bytes);

// Deletes the file or folder at the path; errors are ignored.
void remove(const QString &path);

// ISO 8601 text in whole seconds, UTC: "2026-03-05T10:00:00Z". Dates outside the years 1 to 9999 are
// written as the nearest date inside them.
QString dateText(const QDateTime &date);
// Reads ISO 8601 text (with or without fractions or an offset) in whole seconds, dropping a fraction as
// dateText does; nothing when unreadable.
std::optional<QDateTime> dateFromText(const QString &text);

} // namespace JSONStore
