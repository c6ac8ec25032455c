#pragma once

#include "model/PlaybackRequest.h"
#include "model/Season.h"

#include <QString>
#include <QUrl>

#include <optional>

// What the series page knows of one episode of the season it shows, for its rows.
struct EpisodeFacts
{
    // As the panel delivered it.
    Episode episode;
    // Completed from TMDB (plot, length).
    Episode enriched;
    QString title;
    std::optional<QUrl> art;
    bool isWatched = false;
    bool isPending = false;
    bool isPlaying = false;
    // Watched share from the history, 0 to 1.
    double progress = 0;
    std::optional<QString> remaining;
};

// Where an episode list reads its rows.
class EpisodeFactsSource
{
public:
    virtual ~EpisodeFactsSource() = default;
    virtual EpisodeFacts facts(const Episode &episode) const = 0;
    // The episode's request (its download control); none when the store builds none.
    virtual std::optional<PlaybackRequest> requestFor(const Episode &episode) const = 0;
};
