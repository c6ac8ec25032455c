#include "metadata/EPGStore.h"

#include <QCoreApplication>

EPGStore &EPGStore::shared()
{
    static EPGStore *const instance = [] {
        auto *guide = new EPGStore;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            guide->moveToThread(application->thread());
            guide->setParent(application);
        }
        return guide;
    }();
    return *instance;
}

EPGStore::EPGStore(QObject *parent)
    : QObject(parent)
{ }
