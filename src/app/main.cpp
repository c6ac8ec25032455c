#include "app/Application.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    NabrioApp::prepareProcess();
    QApplication app(argc, argv);
    NabrioApp::configureApplication();

    QQmlApplicationEngine engine;
    if (!NabrioApp::loadMainWindow(engine))
        return 1;
    return app.exec();
}
