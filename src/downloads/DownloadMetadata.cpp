/*
 * Answers the offline artwork's title and season questions by passing each one straight to the
 * shared TMDB service and returning its future.
 */
#include "downloads/DownloadMetadata.h"

#include "metadata/TMDBService.h"

namespace {

class TMDBMetadata final : public DownloadMetadata
{
public:
    QFuture<std::optional<TMDBTitle>> basic(const MediaItem &item) override { return TMDBService::shared().basic(item); }
    QFuture<QMap<qint64, TMDBEpisode>> episodes(qint64 tvID, qint64 season) override { return TMDBService::shared().episodes(tvID, season); }
};

} // namespace

// Each call builds a new forwarder; they keep no state, so any number may exist at once.
std::shared_ptr<DownloadMetadata> DownloadMetadata::tmdb()
{
    return std::make_shared<TMDBMetadata>();
}
