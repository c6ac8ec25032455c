#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The store's files in the data folder: written atomically and readable by their owner only;
// a file that is there but cannot be used is moved aside before anything can write over it.
namespace DataFiles {

// Keeps the data folder private to its owner (0700), creating it when missing.
bool securePrivateFolder();

// Deletes the temporary files that atomic writes interrupted by a crash or a kill leave in the
// folder: QSaveFile writes "<name>.json.XXXXXX" (six letters or digits) next to the file it
// replaces when the file system cannot write an unnamed one. Only regular files with exactly that
// form of name go; returns their names.
QStringList removeInterruptedWrites(const QString &folder);

// Atomic writes with mode 0600. False when the file could not be written.
bool write(const QString &path, const QJsonValue &value);
bool writeBytes(const QString &path, const QByteArray &bytes);

// Renames the file to "<name>.bad-<UTC time>" (with a counter when that name is taken) and returns
// the new path; nothing when it could not be renamed.
std::optional<QString> moveAside(const QString &path);

// Reads a JSON file and decodes it. Nothing when the file is missing. A file that exists but
// cannot be read, is not JSON or does not decode is moved aside, and gives nothing.
template <typename T> std::optional<T> read(const QString &path, const std::function<std::optional<T>(const QJsonValue &)> &decode);

// The undecoded form of read(): the JSON of a file that exists and parses.
enum class ReadOutcome { missing, unusable, read };
ReadOutcome readJson(const QString &path, QJsonValue *value);

} // namespace DataFiles

template <typename T>
std::optional<T> DataFiles::read(const QString &path, const std::function<std::optional<T>(const QJsonValue &)> &decode)
{
    QJsonValue json;
    switch (readJson(path, &json)) {
    case ReadOutcome::missing:
        return std::nullopt;
    case ReadOutcome::unusable:
        moveAside(path);
        return std::nullopt;
    case ReadOutcome::read:
        break;
    }
    std::optional<T> decoded = decode(json);
    if (!decoded)
        moveAside(path);
    return decoded;
}
