#include "downloads/DownloadManager.h"

#include "model/UUIDText.h"

#include <QCoreApplication>

DownloadManager &DownloadManager::shared()
{
    static DownloadManager *const instance = [] {
        auto *manager = new DownloadManager;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            manager->moveToThread(application->thread());
            manager->setParent(application);
        }
        return manager;
    }();
    return *instance;
}

DownloadManager::DownloadManager(QObject *parent)
    : QObject(parent)
{ }

PlaybackRequest DownloadManager::offlineVersion(const PlaybackRequest &request) const
{
    // No download records are kept yet, so no request has a local copy.
    return request;
}

void DownloadManager::purgePending(const std::optional<PlaybackRequest> &keeping)
{
    // A request without its playlist or item spares nothing.
    QString kept;
    if (keeping && keeping->playlistID && keeping->itemID)
        kept = uuidText(*keeping->playlistID) + QLatin1Char('|') + *keeping->itemID;
    Q_EMIT purgeRequested(kept);
}

void DownloadManager::handleFinished(const PlaybackRequest &request)
{
    Q_EMIT titleFinished(request);
}
