#pragma once

#include "maintenance/CacheInterval.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The user's cache settings, kept in "storage-settings.json".
struct CachePreferences
{
    static constexpr qint64 limitMinimumMB = 100;
    static constexpr qint64 limitMaximumMB = 5000;
    static constexpr qint64 limitStepMB = 100;
    static constexpr qint64 bytesPerMB = 1'000'000;

    // Size limit in megabytes of 1,000,000 bytes.
    qint64 limitMB = 500;
    CacheInterval interval = CacheInterval::weekly;
    // The last cleaning of the artwork and the title data together.
    std::optional<QDateTime> lastCleaned;
    // Where counting starts while nothing was ever cleaned.
    QDateTime since;

    static CachePreferences defaults(const QDateTime &now);

    qint64 limitBytes() const { return qBound(limitMinimumMB, limitMB, limitMaximumMB) * bytesPerMB; }

    QJsonObject toJson() const;
    // Every key is optional and takes its default when missing or null ("since" the given time).
    // A key of the wrong type, a date that does not read or an unknown interval makes the whole
    // object unreadable. The limit is brought within its range.
    static std::optional<CachePreferences> fromJson(const QJsonObject &object, const QDateTime &now);

    // The settings in the file, and whether the file must be written: a missing or unreadable
    // file gives the defaults, to be written at once.
    struct Loaded;
    static Loaded load(const QString &path, const QDateTime &now);
    // Atomic; false when the file could not be written.
    bool save(const QString &path) const;

    bool operator==(const CachePreferences &) const = default;
};

struct CachePreferences::Loaded
{
    CachePreferences preferences;
    bool needsWrite = false;
};
