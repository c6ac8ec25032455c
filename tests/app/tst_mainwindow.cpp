#include "app/Application.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

class MainWindowTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

private Q_SLOTS:
    void opensTheMainWindow()
    {
        NabrioApp::configureApplication();
        QQmlApplicationEngine engine;
        QQuickWindow *window = NabrioApp::loadMainWindow(engine);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Nabrio IPTV Player"));
        QCOMPARE(window->size(), QSize(1400, 880));
        QCOMPARE(window->minimumSize(), QSize(1000, 640));
        QVERIFY(QTest::qWaitForWindowExposed(window));

        const QImage shot = window->grabWindow();
        QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(1400, 880));
        const QRgb first = shot.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < shot.height() && !varied; y += 4) {
            for (int x = 0; x < shot.width() && !varied; x += 4)
                varied = shot.pixel(x, y) != first;
        }
        QVERIFY2(varied, "the window drew a single colour");
        if (const QByteArray out = qgetenv("NABRIO_SCREENSHOT"); !out.isEmpty())
            shot.save(QString::fromLocal8Bit(out));
    }

    void registersTheToolTipDelay()
    {
        QCOMPARE(QSettings().value(QStringLiteral("NSInitialToolTipDelay")).toInt(), 250);
    }
};

int main(int argc, char *argv[])
{
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    QApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
