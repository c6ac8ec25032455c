#pragma once

#include "model/MediaItem.h"

#include <QString>

#include <optional>

// How a catalogue name becomes what The Movie Database is searched by.
namespace TitleKey {

// A catalogue name without its tags, prefixes and year, and the year it carried (four digits).
struct CleanTitle
{
    QString title;
    std::optional<QString> year;

    bool operator==(const CleanTitle &) const = default;
};

// What one movie or series entry is looked up by.
struct Query
{
    // "movie|matrix|1999", "tv|dark|": keys the found titles and the misses.
    QString key;
    // The cleaned title with its case kept; what the search sends.
    QString title;
    std::optional<QString> year;
    bool isSeries = false;

    bool operator==(const Query &) const = default;
};

// Strips bracketed and parenthesised tags, a leading country or quality code, quality words and a
// trailing year. Pure; safe on any thread.
CleanTitle clean(const QString &name);

// Nothing for live channels, radio, episodes and names that clean to fewer than two characters.
std::optional<Query> query(const MediaItem &item);

} // namespace TitleKey
