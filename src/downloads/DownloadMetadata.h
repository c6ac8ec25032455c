#pragma once

#include "metadata/TMDBTitle.h"
#include "model/MediaItem.h"

#include <QFuture>
#include <QMap>

#include <memory>
#include <optional>

// The title metadata the offline artwork asks for: the title of a movie or series, and the
// episodes of one season by number. The app's is the TMDB service; tests fake it.
class DownloadMetadata
{
public:
    virtual ~DownloadMetadata() = default;

    virtual QFuture<std::optional<TMDBTitle>> basic(const MediaItem &item) = 0;
    virtual QFuture<QMap<qint64, TMDBEpisode>> episodes(qint64 tvID, qint64 season) = 0;

    // The shared TMDB service.
    static std::shared_ptr<DownloadMetadata> tmdb();
};
