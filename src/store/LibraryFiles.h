#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

// What the library files hold: "favorites.json" and "watched.json" a set of item keys, written
// sorted; "watch-later.json" a list of item keys in the order the user added them.
namespace LibraryFiles {

// An array of texts, in its order; nothing when anything else is there.
inline std::optional<QStringList> keyListFromJson(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    const QJsonArray array = value.toArray();
    texts.reserve(array.size());
    for (const QJsonValue &entry : array) {
        if (!entry.isString())
            return std::nullopt;
        texts.append(entry.toString());
    }
    return texts;
}

inline std::optional<QSet<QString>> keySetFromJson(const QJsonValue &value)
{
    const std::optional<QStringList> texts = keyListFromJson(value);
    if (!texts)
        return std::nullopt;
    return QSet<QString>(texts->cbegin(), texts->cend());
}

inline QJsonArray keyListToJson(const QStringList &keys)
{
    return QJsonArray::fromStringList(keys);
}

inline QJsonArray keySetToJson(const QSet<QString> &keys)
{
    QStringList sorted(keys.cbegin(), keys.cend());
    std::sort(sorted.begin(), sorted.end());
    return QJsonArray::fromStringList(sorted);
}

} // namespace LibraryFiles
