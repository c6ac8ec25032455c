/*
 * Foreign-type wrappers that expose existing C++ singletons and value types to QML without
 * touching those classes. Each singleton wrapper's static create() returns a pointer to an object
 * that already lives in C++ and marks it C++-owned, so tearing down the engine never deletes it.
 * The value-type wrappers only give DownloadAlert and DownloadPreferences their lowercase QML
 * names. MediaListModel is registered under a name so QML can hold and read instances, but it
 * cannot create them.
 */
#pragma once

// The store and the services reach QML as declarative singletons of the module Nabrio. The core
// libraries know nothing of QML; these wrappers name them for the type registry, so that qmllint
// checks every binding against their properties.

#include "app/Application.h"
#include "downloads/DownloadManager.h"
#include "foundation/Notifications.h"
#include "metadata/EPGStore.h"
#include "playback/PictureInPicture.h"
#include "store/AppStore.h"
#include "store/MediaListModel.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

struct AppStoreForeign
{
    Q_GADGET
    QML_FOREIGN(AppStore)
    QML_NAMED_ELEMENT(AppStore)
    QML_SINGLETON
public:
    // The store belongs to C++; the engine must not delete it.
    static AppStore *create(QQmlEngine *engine, QJSEngine *)
    {
        AppStore *store = &NabrioApp::store();
        QQmlEngine::setObjectOwnership(store, QQmlEngine::CppOwnership);
        // The store's wrapper is the only one that uses its engine argument, handing it to
        // NabrioApp::followLanguage before the store is returned.
        NabrioApp::followLanguage(engine);
        return store;
    }
};

struct NotificationsForeign
{
    Q_GADGET
    QML_FOREIGN(Notifications)
    QML_NAMED_ELEMENT(Notifications)
    QML_SINGLETON
public:
    static Notifications *create(QQmlEngine *, QJSEngine *)
    {
        Notifications *hub = &Notifications::instance();
        QQmlEngine::setObjectOwnership(hub, QQmlEngine::CppOwnership);
        return hub;
    }
};

struct PictureInPictureForeign
{
    Q_GADGET
    QML_FOREIGN(PictureInPicture)
    QML_NAMED_ELEMENT(PictureInPicture)
    QML_SINGLETON
public:
    static PictureInPicture *create(QQmlEngine *, QJSEngine *)
    {
        // Runs before the shared registry is handed over, so whatever installPictureInPicture sets
        // up is in place when QML first touches the singleton.
        NabrioApp::installPictureInPicture();
        PictureInPicture *registry = &PictureInPicture::shared();
        QQmlEngine::setObjectOwnership(registry, QQmlEngine::CppOwnership);
        return registry;
    }
};

struct EPGStoreForeign
{
    Q_GADGET
    QML_FOREIGN(EPGStore)
    QML_NAMED_ELEMENT(EPGStore)
    QML_SINGLETON
public:
    static EPGStore *create(QQmlEngine *, QJSEngine *)
    {
        EPGStore *guide = &EPGStore::shared();
        QQmlEngine::setObjectOwnership(guide, QQmlEngine::CppOwnership);
        return guide;
    }
};

struct DownloadManagerForeign
{
    Q_GADGET
    QML_FOREIGN(DownloadManager)
    QML_NAMED_ELEMENT(DownloadManager)
    QML_SINGLETON
public:
    static DownloadManager *create(QQmlEngine *, QJSEngine *)
    {
        DownloadManager *engine = &DownloadManager::shared();
        QQmlEngine::setObjectOwnership(engine, QQmlEngine::CppOwnership);
        return engine;
    }
};

struct DownloadAlertForeign
{
    // A value type rather than a singleton: QML handles DownloadAlert by value under the name
    // downloadAlert.
    Q_GADGET
    QML_FOREIGN(DownloadAlert)
    QML_VALUE_TYPE(downloadAlert)
};

struct DownloadPreferencesForeign
{
    Q_GADGET
    QML_FOREIGN(DownloadPreferences)
    QML_VALUE_TYPE(downloadPreferences)
};

struct MediaListModelForeign
{
    // QML_UNCREATABLE lets QML use MediaListModel instances handed to it, but makes constructing
    // one in QML an error carrying this message.
    Q_GADGET
    QML_FOREIGN(MediaListModel)
    QML_NAMED_ELEMENT(MediaListModel)
    QML_UNCREATABLE("Lists come from the store.")
};
