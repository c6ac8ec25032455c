/*
 * Tests the two update view models with no window, against a local feed. BuscarActualizacionModel
 * is checked for its message for each result, its one-at-a-time check by hand and its language
 * switch. AvisoActualizacionModel is checked for an automatic check that runs once, its texts in
 * both languages, and whether closing keeps a mandatory notice. Each test builds a fresh
 * UpdateChecker pointed at the TestServer. init resets the language, settings, recorded requests
 * and feed, so no test depends on another's order.
 */
#include "AvisoActualizacionModel.h"
#include "BuscarActualizacionModel.h"

#include "TestServer.h"
#include "foundation/Localized.h"
#include "maintenance/UpdateChecker.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Resultado = UpdateChecker::Resultado;
// Lets Resultado be used as a column type in the data-driven tests.
Q_DECLARE_METATYPE(UpdateChecker::Resultado)

class UpdateViewsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TestServer m_server;
    QByteArray m_feed;

    // The third option "42" is what the feed's build is compared with: build 42 gives up to date
    // and 43 a newer one, and a "minimo" of 43 makes the update mandatory.
    std::unique_ptr<UpdateChecker> checker()
    {
        return std::make_unique<UpdateChecker>(
            UpdateChecker::Options { m_server.baseUrl(), QUrl(QStringLiteral("https://nabrio.example/descargar")), QStringLiteral("42") });
    }

    // Counts only requests since the last init, which clears them.
    int feedRequests() const { return int(m_server.requestsTo(QStringLiteral("/v1/version")).size()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("NabrioTest"));
        QCoreApplication::setApplicationName(QStringLiteral("UpdateViewsTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QVERIFY(m_server.start());
        m_server.route(QStringLiteral("/v1/version"), [this](const RecordedRequest &) { return TestResponse::json(m_feed); });
    }

    void init()
    {
        Localized::setCurrent(AppLanguage::spanish);
        QSettings().clear();
        m_server.clearRequests();
        m_feed = R"({"version":"1.4","build":43})";
    }
    void cleanupTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    // A newer build maps to an empty message, since the notice shows that result instead of the
    // button.
    void buttonMessages_data()
    {
        QTest::addColumn<Resultado>("outcome");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        QTest::newRow("newer build: the notice instead") << Resultado::nueva << "" << "";
        QTest::newRow("up to date") << Resultado::alDia << "Tienes la última versión de Nabrio."
                                    << "You have the latest version of Nabrio.";
        QTest::newRow("failed") << Resultado::fallo << "No se pudo comprobar. Revisa tu conexión a internet e inténtalo de nuevo."
                                << "Couldn't check. Check your internet connection and try again.";
    }

    // mensajeFor reads the current language at call time, so switching the language between the
    // two comparisons is enough.
    void buttonMessages()
    {
        QFETCH(Resultado, outcome);
        QTEST(BuscarActualizacionModel::mensajeFor(outcome), "spanish");
        Localized::setCurrent(AppLanguage::english);
        QTEST(BuscarActualizacionModel::mensajeFor(outcome), "english");
    }

    // buscar sets buscando at once and marks the checker as checked before any reply. The second
    // call, made while the first is running, sends nothing, which keeps the request count at 1.
    // setLanguageRevision emits changed exactly once, and the texts then come back in English.
    void buttonRunsOneCheckByHand()
    {
        auto updates = checker();
        BuscarActualizacionModel button;
        button.setChecker(updates.get());
        QCOMPARE(button.buttonText(), QStringLiteral("Buscar actualizaciones"));
        QVERIFY(button.enabled());
        QVERIFY(!button.hasMensaje());

        m_feed = R"({"version":"1.3","build":42})";
        button.buscar();
        QVERIFY(button.buscando());
        QVERIFY(!button.enabled());
        QVERIFY(updates->comprobada());
        button.buscar(); // disabled while it runs
        QTRY_VERIFY(!button.buscando());
        QCOMPARE(feedRequests(), 1);
        QCOMPARE(button.mensaje(), QStringLiteral("Tienes la última versión de Nabrio."));
        Localized::setCurrent(AppLanguage::english);
        QSignalSpy changed(&button, &BuscarActualizacionModel::changed);
        button.setLanguageRevision(1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(button.mensaje(), QStringLiteral("You have the latest version of Nabrio."));
        QCOMPARE(button.buttonText(), QStringLiteral("Check for updates"));

        // A new check clears the line until it ends; a newer build leaves it empty.
        m_feed = R"({"version":"1.4","build":43})";
        button.buscar();
        QVERIFY(!button.hasMensaje());
        QTRY_VERIFY(!button.buscando());
        QVERIFY(!button.hasMensaje());
        QVERIFY(updates->aviso());
    }

    // The check by hand marks the checker as checked, so windowShown afterwards sends no second
    // request; the 50 ms wait lets any late request arrive before counting.
    void checkByHandRulesOutTheAutomaticOne()
    {
        auto updates = checker();
        BuscarActualizacionModel button;
        button.setChecker(updates.get());
        AvisoActualizacionModel notice;
        notice.setChecker(updates.get());
        button.buscar();
        notice.windowShown();
        QTRY_VERIFY(!button.buscando());
        QTest::qWait(50);
        QCOMPARE(feedRequests(), 1);
    }

    // Two windowShown calls on one checker still produce a single request.
    void automaticCheckRunsOnce()
    {
        auto updates = checker();
        AvisoActualizacionModel notice;
        notice.setChecker(updates.get());
        QSignalSpy changed(&notice, &AvisoActualizacionModel::changed);
        notice.windowShown();
        notice.windowShown();
        QTRY_VERIFY(notice.presented());
        QVERIFY(changed.size() >= 1);
        QTest::qWait(50);
        QCOMPARE(feedRequests(), 1);
    }

    void noticeTexts_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<bool>("later");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        // The version string is inserted into the message as given, markup included.
        QTest::newRow("optional") << QByteArray(R"({"version":"1.4 <b>beta</b>","build":43})") << true
                                  << "La versión 1.4 <b>beta</b> ya está disponible, con mejoras y correcciones. Descárgala e instálala encima de la que tienes: tus listas y ajustes se conservan."
                                  << "Version 1.4 <b>beta</b> is now available, with improvements and fixes. Download it and install it over the one you have: your playlists and settings are kept.";
        QTest::newRow("mandatory") << QByteArray(R"({"version":"2.0","build":50,"minimo":43})") << false
                                   << "La versión 2.0 corrige un fallo importante. Descárgala e instálala para seguir usando Nabrio con normalidad."
                                   << "Version 2.0 fixes an important bug. Download and install it to keep using Nabrio normally.";
    }

    void noticeTexts()
    {
        QFETCH(QByteArray, feed);
        m_feed = feed;
        auto updates = checker();
        AvisoActualizacionModel notice;
        notice.setChecker(updates.get());
        // Before presentation the message is empty; afterwards it follows the language current at
        // each call.
        QVERIFY(!notice.presented());
        QCOMPARE(notice.message(), QString());
        notice.windowShown();
        QTRY_VERIFY(notice.presented());
        QTEST(notice.showsLater(), "later");
        QCOMPARE(notice.title(), QStringLiteral("Hay una versión nueva de Nabrio"));
        QCOMPARE(notice.downloadText(), QStringLiteral("Descargar"));
        QCOMPARE(notice.laterText(), QStringLiteral("Más tarde"));
        QTEST(notice.message(), "spanish");
        Localized::setCurrent(AppLanguage::english);
        QTEST(notice.message(), "english");
        QCOMPARE(notice.title(), QStringLiteral("There's a new version of Nabrio"));
    }

    void closingTheAlert_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<bool>("showsAgain");
        QTest::newRow("optional goes") << QByteArray(R"({"version":"1.4","build":43})") << false;
        QTest::newRow("mandatory comes back") << QByteArray(R"({"version":"2.0","build":50,"minimo":43})") << true;
    }

    // closed() returns whether the notice stays: false for optional, true for mandatory, which
    // stays presented. Neither case stores a build as put off, unlike "Más tarde", so pospuesta
    // stays 0.
    void closingTheAlert()
    {
        QFETCH(QByteArray, feed);
        QFETCH(bool, showsAgain);
        m_feed = feed;
        auto updates = checker();
        AvisoActualizacionModel notice;
        notice.setChecker(updates.get());
        notice.windowShown();
        QTRY_VERIFY(notice.presented());
        QCOMPARE(notice.closed(), showsAgain);
        QCOMPARE(notice.presented(), showsAgain);
        QCOMPARE(UpdateChecker::pospuesta(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(UpdateViewsTest)
#include "tst_updateviews.moc"
