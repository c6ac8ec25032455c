#pragma once

#include "model/AddressText.h"
#include "model/CompactOptional.h"
#include "model/MediaDetails.h"
#include "model/MediaGroup.h"
#include "model/MediaKind.h"
#include "model/OptionalWhole.h"
#include "model/PackedText.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One catalogue entry: a live channel, a radio station, a movie or a series.
// Identifiers: "live-", "radio-", "movie-" or "series-" followed by the panel's identifier, or by the
// list reader's counter for list playlists.
//
// The optional texts, addresses and decimals hold "none" inside the value (CompactOptional.h): an entry
// of a million-entry catalogue would otherwise spend a hundred bytes on the flags alone. The details most
// entries leave empty live in one shared block (MediaDetails.h).
struct MediaItem
{
    QString id;
    QString streamID;
    // Kept as UTF-8: a list's names are mostly ASCII, and a million of them are held at once.
    PackedText name;
    MediaKind kind = MediaKind::live;
    // In the seven bytes after the kind.
    OptionalWhole number;
    OptionalAddress logo;
    // Category, group title and container extension, in a block that the entries of one group share.
    SharedMediaGroup group;
    OptionalAddress directURL;
    // The guide's key for the channel, kept as UTF-8: most channels of a list have one, and it is seldom read.
    OptionalPackedText epgChannelID;
    OptionalNumber rating;
    // Seconds since 1970 as the source counts them.
    OptionalNumber addedAt;
    // Plot, year, cast, director, genre, duration and backdrop, in a block of their own that entries
    // without any of them do without.
    SharedMediaDetails details;

    bool operator==(const MediaItem &) const = default;

    // "4K", "1080P", "HD", "SD"… from the name; nothing when the name carries no quality word.
    std::optional<QString> qualityTag() const;

    QJsonObject toJson() const;
    static std::optional<MediaItem> fromJson(const QJsonValue &value);
    // The same, sharing the group's block with the entries read before through the same pool.
    static std::optional<MediaItem> fromJson(const QJsonValue &value, MediaGroupPool &groups);
};

// Kept in mind: a million-entry catalogue holds a million of these.
static_assert(sizeof(MediaItem) == 120);

size_t qHash(const MediaItem &item, size_t seed = 0);
