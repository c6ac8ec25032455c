#include "metadata/TMDBService.h"

#include <QCoreApplication>

TMDBService &TMDBService::shared()
{
    static TMDBService *const instance = [] {
        auto *service = new TMDBService;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            service->moveToThread(application->thread());
            service->setParent(application);
        }
        return service;
    }();
    return *instance;
}

TMDBService::TMDBService(QObject *parent)
    : QObject(parent)
{ }

// Until the service talks to The Movie Database it knows no titles.
QFuture<std::optional<TMDBTitle>> TMDBService::basic(const MediaItem &)
{
    return QtFuture::makeReadyFuture(std::optional<TMDBTitle>());
}

std::optional<TMDBTitle> TMDBService::cached(const MediaItem &) const
{
    return std::nullopt;
}

TMDBService::CleanTitle TMDBService::clean(const QString &title)
{
    return CleanTitle { title, std::nullopt };
}
