#pragma once

#include <QString>

class AppStore;
class QQmlApplicationEngine;
class QQuickWindow;

namespace NabrioApp {

inline constexpr const char *windowTitle = "Nabrio IPTV Player";

// Application-wide setup that must run before the QApplication exists.
void prepareProcess();

// Names, user defaults and platform services; call once after the QApplication exists.
void configureApplication();

// The one application store, created on first use; it lives until the application object goes.
AppStore &store();

// Makes the store the QML singleton "AppStore" of the module Nabrio. Only the first call registers.
void exposeStoreToQml();

// Makes picture-in-picture work through the floating window and the registry the QML
// singleton "PictureInPicture" of the module Nabrio. Only the first call does it.
void exposePictureInPictureToQml();

// Loads the main window into the engine; returns it, or nullptr when QML failed to load.
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine);

} // namespace NabrioApp
