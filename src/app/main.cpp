#include "app/Application.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char *argv[])
{
    NabrioApp::prepareProcess();
    // The trailer player's web engine starts before the application object.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    NabrioApp::configureApplication();

    QQmlApplicationEngine engine;
    if (!NabrioApp::loadMainWindow(engine))
        return 1;
    return app.exec();
}
