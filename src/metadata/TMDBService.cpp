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
