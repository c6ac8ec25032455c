#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QObject>

#include <optional>

// The user's download settings ("download-settings.json").
struct DownloadPreferences
{
    Q_GADGET
    Q_PROPERTY(bool smartEnabled MEMBER smartEnabled)
    Q_PROPERTY(int episodesAhead MEMBER episodesAhead)
    Q_PROPERTY(bool deleteWatched MEMBER deleteWatched)
    Q_PROPERTY(int simultaneous MEMBER simultaneous)
    Q_PROPERTY(double limitGB MEMBER limitGB)
    Q_PROPERTY(bool wifiOnly MEMBER wifiOnly)
public:
    bool smartEnabled = true;
    // How many episodes after a watched one a smart download queues.
    int episodesAhead = 2;
    bool deleteWatched = true;
    // How many downloads may be active at once.
    int simultaneous = 2;
    // The storage limit in decimal gigabytes.
    double limitGB = 20.0;
    // Kept and written back; nothing depends on it.
    bool wifiOnly = true;

    bool operator==(const DownloadPreferences &) const = default;

    // The values the screens offer: simultaneous 1 to 3, episodesAhead 1 to 5, limitGB 5 to 500
    // (a value that is not a number takes the default).
    DownloadPreferences clamped() const;

    QJsonObject toJson() const;
    // Each missing key takes its default; a key of the wrong kind makes the whole file unreadable.
    static std::optional<DownloadPreferences> fromJson(const QJsonValue &value);
};

Q_DECLARE_METATYPE(DownloadPreferences)
