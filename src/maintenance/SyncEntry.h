#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

// One library record exchanged with the sync service: a favourite, a watch-later mark, a watched
// mark or a history entry with its progress, under an entry key such as "fav:movie-12".
struct SyncEntry
{
    // Milliseconds since 1970 UTC.
    qint64 t = 0;
    // Absent or 0: the entry exists; anything else: it was removed.
    std::optional<qint64> d;
    std::optional<QString> title;
    // A media kind's raw text.
    std::optional<QString> kind;
    std::optional<QString> logo;
    // Seconds.
    std::optional<double> pos;
    std::optional<double> dur;
    // The stream's container extension, without the dot.
    std::optional<QString> ext;
    // The series item of an episode.
    std::optional<QString> sid;
    std::optional<qint64> s;
    std::optional<qint64> e;

    bool operator==(const SyncEntry &) const = default;

    bool isDeletion() const { return d.value_or(0) != 0; }

    QJsonObject toJson() const;
    // Needs "t" as a whole number; any other field that is missing or of another JSON kind reads as absent.
    static std::optional<SyncEntry> fromJson(const QJsonValue &value);
};

// Entry key to entry: one playlist's library, or the part of it that is sent or received.
using SyncEntries = QMap<QString, SyncEntry>;
