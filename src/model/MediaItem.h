#pragma once

#include "model/AddressText.h"
#include "model/MediaKind.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One catalogue entry: a live channel, a radio station, a movie or a series.
// Identifiers: "live-", "radio-", "movie-" or "series-" followed by the panel's identifier, or by the
// list reader's counter for list playlists.
struct MediaItem
{
    QString id;
    QString streamID;
    QString name;
    MediaKind kind = MediaKind::live;
    std::optional<AddressText> logo;
    std::optional<QString> categoryID;
    std::optional<QString> groupTitle;
    std::optional<AddressText> directURL;
    std::optional<QString> containerExtension;
    std::optional<QString> epgChannelID;
    std::optional<qint64> number;
    std::optional<double> rating;
    std::optional<QString> plot;
    std::optional<QString> year;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<double> durationSeconds;
    // Seconds since 1970 as the source counts them.
    std::optional<double> addedAt;
    std::optional<AddressText> backdrop;

    bool operator==(const MediaItem &) const = default;

    // "4K", "1080P", "HD", "SD"… from the name; nothing when the name carries no quality word.
    std::optional<QString> qualityTag() const;

    QJsonObject toJson() const;
    static std::optional<MediaItem> fromJson(const QJsonValue &value);
};

size_t qHash(const MediaItem &item, size_t seed = 0);
