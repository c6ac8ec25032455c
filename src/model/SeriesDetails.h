#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

// The extra facts of a series that come with its seasons. Held in memory only.
struct SeriesDetails
{
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> year;
    std::optional<double> rating;
    std::optional<QUrl> backdrop;
    std::optional<QUrl> cover;

    bool operator==(const SeriesDetails &) const = default;
};

size_t qHash(const SeriesDetails &details, size_t seed = 0);
