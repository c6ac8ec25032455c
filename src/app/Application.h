#pragma once

#include <QString>

class AppStore;
class QQmlApplicationEngine;
class QQuickWindow;
class QQmlEngine;

namespace NabrioApp {

inline constexpr const char *windowTitle = "Nabrio IPTV Player";

// Application-wide setup that must run before the QApplication exists.
void prepareProcess();

// Names, user defaults, platform services and the window icon; call once after the QApplication
// exists.
void configureApplication();

// The one application store, created on first use; it lives until the application object goes.
AppStore &store();

// Hands the store that QML and the app use from now on; tests give theirs (manual timers, a
// temporary data folder) before any window loads. The caller keeps ownership.
void useStore(AppStore *store);

// Texts of the engine's QML (qsTr) come from L, and are worked out again whenever the interface
// language changes. Each engine is followed once.
void followLanguage(QQmlEngine *engine);

// Makes picture-in-picture work through the floating window. Only the first call does it.
void installPictureInPicture();

// Reports every window of the program entering or leaving full screen to the hub. Only the
// first call installs it.
void watchFullScreen();

// Everything an engine needs before it loads the module's QML: the import path, the image
// providers and the texts.
void prepareEngine(QQmlEngine &engine);

// Loads the main window into the engine; returns it, or nullptr when QML failed to load.
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine);

} // namespace NabrioApp
