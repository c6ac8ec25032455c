#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What The Movie Database knows of one movie or series. Only the fields read so far.
struct TMDBTitle
{
    std::optional<QUrl> poster;
    // Four digits when known.
    std::optional<QString> year;
    // On the 0-10 scale.
    std::optional<double> rating;

    bool operator==(const TMDBTitle &) const = default;
};
