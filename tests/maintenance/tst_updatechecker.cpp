/*
 * Exercises the update checker in two ways: through its static helpers (build parsing and the
 * decision taken from one feed answer), and end to end against a local HTTP server that answers
 * GET /v1/version with whatever m_feed and m_feedStatus hold. init() clears the settings, the
 * recorded requests and the recorded desktop addresses before each test, so a build put off in one
 * test does not carry into the next. preguntar() reports through a callback, so ask() spins the
 * event loop until it has run. A recording platform replaces the desktop, so download actions are
 * checked by the addresses they hand over.
 */
#include "TestServer.h"
#include "foundation/Platform.h"
#include "maintenance/UpdateChecker.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Resultado = UpdateChecker::Resultado;
// Needed so Resultado can be a QTest data column in decide_data and be fetched and compared by
// QTEST.
Q_DECLARE_METATYPE(UpdateChecker::Resultado)

namespace {

// Records the addresses handed to the desktop.
class RecordingPlatform : public PlatformServices
{
public:
    // The tests here never choose a file, so this declines every time.
    std::optional<QString> chooseFile(const QString &, const QStringList &) override { return std::nullopt; }
    // Keeps each address in call order and reports success; optionalNotice and
    // mandatoryNoticeStays compare the whole list.
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Service address handed straight to decide(). A feed URL is kept only if it is on this host or on
// the download page's host; the host comparison ignores case and the kept URL comes back
// lowercased.
const QUrl service(QStringLiteral("https://servicio.nabrio.example/api/"));
// Fixed download page. It is used whenever the feed's url is missing, null, empty, not https,
// carries credentials or is on any other host.
const QUrl page(QStringLiteral("https://nabrio.example/descargar"));

} // namespace

class UpdateCheckerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Its base URL becomes the service address in checker(). Its address is 127-style local, so
    // the default feed's url on another host always falls back to the page.
    TestServer m_server;
    std::shared_ptr<RecordingPlatform> m_platform;
    // The route lambda reads both fields on every request, so tests change the next answer just by
    // assigning them, with no new route.
    QByteArray m_feed;
    int m_feedStatus = 200;

    // The installed build defaults to "42" and the default feed offers 43, so a plain check finds
    // a newer build.
    std::unique_ptr<UpdateChecker> checker(const QString &installed = QStringLiteral("42"))
    {
        return std::make_unique<UpdateChecker>(UpdateChecker::Options { m_server.baseUrl(), page, installed });
    }

    // qWaitFor keeps processing events for up to 20 s. qFatal ends the whole run on timeout,
    // because the dereference on the last line needs a value.
    static Resultado ask(UpdateChecker &checker, bool aMano)
    {
        std::optional<Resultado> outcome;
        checker.preguntar(aMano, [&outcome](Resultado result) { outcome = result; });
        if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 20000))
            qFatal("the update check did not end");
        return *outcome;
    }

private Q_SLOTS:
    // The organization and application names must be set before any default-constructed QSettings,
    // so that every QSettings() in the checker and in init() reads the same store under the
    // temporary directory.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("NabrioTest"));
        QCoreApplication::setApplicationName(QStringLiteral("UpdateCheckerTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QVERIFY(m_server.start());
        // Registered once for the whole run; it captures this to read the current feed fields.
        m_server.route(QStringLiteral("/v1/version"), [this](const RecordedRequest &) { return TestResponse::json(m_feed, m_feedStatus); });
        m_platform = std::make_shared<RecordingPlatform>();
        // Platform services are global; cleanupTestCase resets them to nullptr so nothing points
        // at the recorder after the run.
        Platform::setServices(m_platform);
    }
    void cleanupTestCase() { Platform::setServices(nullptr); }

    void init()
    {
        // Clears any stored postponement, so pospuesta() reads back 0 at the start of each test.
        QSettings().clear();
        m_platform->opened.clear();
        m_server.clearRequests();
        m_feedStatus = 200;
        // Build 43 beats the installed 42 and there is no minimo, so the notice is optional; the
        // url's host is neither the service's nor the page's, so the notice carries the fixed
        // page.
        m_feed = "{\"version\":\"1.4\",\"build\":43,\"url\":\"https://otro.example/descargar/1.4\"}";
    }

    // Only an optional single sign followed by digits is read. Anything else gives 0: "+42" → 42,
    // "-3" → -3, but " 42", "4.2", "42b", "+-4", a dash and "" all give 0.
    void installedBuild_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("build");
        QTest::newRow("number") << "42" << qint64(42);
        QTest::newRow("plus sign") << "+42" << qint64(42);
        QTest::newRow("minus sign") << "-3" << qint64(-3);
        QTest::newRow("dash of an empty build") << "—" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("fraction") << "4.2" << qint64(0);
        QTest::newRow("blank around") << " 42" << qint64(0);
        QTest::newRow("letters") << "42b" << qint64(0);
        QTest::newRow("two signs") << "+-4" << qint64(0);
    }

    void installedBuild()
    {
        QFETCH(QString, text);
        QTEST(UpdateChecker::buildNumber(text), "build");
    }

    // Notice rules as traced by the rows: a notice needs build > installed; it is mandatory when
    // minimo > installed; an absent or null minimo acts as 0; build and minimo must be JSON
    // integers and version must be present; any status other than 200 fails.
    void decide_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<bool>("aMano");
        QTest::addColumn<qint64>("postponed");
        QTest::addColumn<Resultado>("outcome");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("obligatorio");
        QTest::addColumn<QString>("url");

        const QString fixed = page.toString();
        QTest::newRow("same build") << 200 << QByteArray(R"({"version":"1.4","build":42})") << qint64(42) << false << qint64(0) << Resultado::alDia << false << false << "";
        QTest::newRow("older build") << 200 << QByteArray(R"({"version":"1.3","build":41})") << qint64(42) << true << qint64(0) << Resultado::alDia << false << false << "";
        QTest::newRow("newer build, optional") << 200 << QByteArray(R"({"version":"1.4","build":43})") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        // An unreadable installed build arrives as 0, so any build ≥ 1 counts as newer; with no
        // minimo, 0 > 0 is false and the notice is optional.
        QTest::newRow("installed build unreadable counts 0") << 200 << QByteArray(R"({"version":"0.1","build":1})") << qint64(0) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        QTest::newRow("minimo above the installed build: mandatory") << 200 << QByteArray(R"({"version":"1.4","build":43,"minimo":43})") << qint64(42) << false << qint64(0) << Resultado::nueva << true << true << fixed;
        QTest::newRow("minimo equal to the installed build: optional") << 200 << QByteArray(R"({"version":"1.4","build":43,"minimo":42})") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        // With no minimo acting as 0 and installed -1, 0 > -1 makes the notice mandatory.
        QTest::newRow("no minimo, negative installed build") << 200 << QByteArray(R"({"version":"1.4","build":43})") << qint64(-1) << false << qint64(0) << Resultado::nueva << true << true << fixed;
        // An empty version string does not fail the check; it is treated as nothing to offer.
        QTest::newRow("empty version") << 200 << QByteArray(R"({"version":"","build":43})") << qint64(42) << false << qint64(0) << Resultado::alDia << false << false << "";
        QTest::newRow("html page") << 200 << QByteArray("<html>Mantenimiento</html>") << qint64(42) << false << qint64(0) << Resultado::fallo << false << false << "";
        QTest::newRow("json with an error status") << 500 << QByteArray(R"({"version":"1.4","build":43})") << qint64(42) << false << qint64(0) << Resultado::fallo << false << false << "";
        // A build sent as a string is not accepted, even though its text is a number; the same
        // holds for 43.5 and for minimo as text.
        QTest::newRow("build as text") << 200 << QByteArray(R"({"version":"1.4","build":"43"})") << qint64(42) << false << qint64(0) << Resultado::fallo << false << false << "";
        QTest::newRow("build with a fraction") << 200 << QByteArray(R"({"version":"1.4","build":43.5})") << qint64(42) << false << qint64(0) << Resultado::fallo << false << false << "";
        QTest::newRow("no version") << 200 << QByteArray(R"({"build":43})") << qint64(42) << false << qint64(0) << Resultado::fallo << false << false << "";
        QTest::newRow("minimo as text") << 200 << QByteArray(R"({"version":"1.4","build":43,"minimo":"50"})") << qint64(42) << false << qint64(0) << Resultado::fallo << false << false << "";
        QTest::newRow("null minimo and url") << 200 << QByteArray(R"({"version":"1.4","build":43,"minimo":null,"url":null})") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        // SERVICIO in upper case still matches the service host; the kept address comes back
        // lowercased.
        QTest::newRow("url on the service host") << 200 << QByteArray("{\"version\":\"1.4\",\"build\":43,\"url\":\"https://SERVICIO.nabrio.example/f/1.4\"}") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << "https://servicio.nabrio.example/f/1.4";
        QTest::newRow("url on the download page's host") << 200 << QByteArray("{\"version\":\"1.4\",\"build\":43,\"url\":\"https://nabrio.example/1.4.deb\"}") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << "https://nabrio.example/1.4.deb";
        QTest::newRow("url to a local file") << 200 << QByteArray("{\"version\":\"1.4\",\"build\":43,\"url\":\"file:///etc/passwd\"}") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        QTest::newRow("plain http url") << 200 << QByteArray("{\"version\":\"1.4\",\"build\":43,\"url\":\"http://nabrio.example/1.4.deb\"}") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        QTest::newRow("url on another host") << 200 << QByteArray("{\"version\":\"1.4\",\"build\":43,\"url\":\"https://otro.example/1.4.deb\"}") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        QTest::newRow("url with credentials") << 200 << QByteArray("{\"version\":\"1.4\",\"build\":43,\"url\":\"https://a:b@nabrio.example/x\"}") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        QTest::newRow("empty url") << 200 << QByteArray(R"({"version":"1.4","build":43,"url":""})") << qint64(42) << false << qint64(0) << Resultado::nueva << true << false << fixed;
        // Postponed 43 equals the offered build: an automatic check still returns nueva but gives
        // no notice, while the next row shows that a check by hand does.
        QTest::newRow("put off, automatic: silent") << 200 << QByteArray(R"({"version":"1.4","build":43})") << qint64(42) << false << qint64(43) << Resultado::nueva << false << false << "";
        QTest::newRow("put off, by hand: shown") << 200 << QByteArray(R"({"version":"1.4","build":43})") << qint64(42) << true << qint64(43) << Resultado::nueva << true << false << fixed;
        // A postponement only covers the build put off; 44 > 43 is offered again.
        QTest::newRow("put off an older build") << 200 << QByteArray(R"({"version":"1.5","build":44})") << qint64(42) << false << qint64(43) << Resultado::nueva << true << false << fixed;
        // Being mandatory (minimo 43 > 42) overrides the postponement of 43.
        QTest::newRow("put off but now mandatory") << 200 << QByteArray(R"({"version":"1.4","build":43,"minimo":43})") << qint64(42) << false << qint64(43) << Resultado::nueva << true << true << fixed;
    }

    void decide()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, installed);
        QFETCH(bool, aMano);
        QFETCH(qint64, postponed);
        std::optional<UpdateChecker::Aviso> aviso;
        // decide() fills the notice through the pointer and leaves it empty when no notice should
        // be shown.
        QTEST(UpdateChecker::decide(status, body, installed, aMano, postponed, service, page, &aviso), "outcome");
        QTEST(aviso.has_value(), "notice");
        if (aviso) {
            QTEST(aviso->obligatorio, "obligatorio");
            QTEST(aviso->url.toString(), "url");
            // Every notice that is produced carries some version text.
            QVERIFY(!aviso->version.isEmpty());
        }
    }

    // A 60-character version is cut to its first 40 characters.
    void longVersionIsCut()
    {
        std::optional<UpdateChecker::Aviso> aviso;
        const QByteArray body = "{\"version\":\"" + QByteArray(60, 'v') + "\",\"build\":43}";
        QCOMPARE(UpdateChecker::decide(200, body, 42, false, 0, service, page, &aviso), Resultado::nueva);
        QCOMPARE(aviso->version, QString(40, QLatin1Char('v')));
    }

    // One check makes exactly one GET to the feed path, and the notice holds the feed's version
    // and build.
    void asksTheFeed()
    {
        auto updates = checker();
        QCOMPARE(ask(*updates, false), Resultado::nueva);
        const QList<RecordedRequest> requests = m_server.requestsTo(QStringLiteral("/v1/version"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QVERIFY(updates->aviso());
        QCOMPARE(updates->aviso()->version, QStringLiteral("1.4"));
        QCOMPARE(updates->aviso()->build, qint64(43));
        // The feed's address is not on the service's host (the local server): the fixed page.
        QCOMPARE(updates->aviso()->url, page);

        // Build 42 equals the installed "42", so the second checker finds nothing, even when asked
        // by hand.
        m_feed = R"({"version":"1.3","build":42})";
        auto current = checker();
        QCOMPARE(ask(*current, true), Resultado::alDia);
        QVERIFY(!current->aviso());
    }

    // Both a non-JSON page with 200 and valid JSON with an error status must end in fallo.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("feed");
        QTest::newRow("html 200") << 200 << QByteArray("<!doctype html><p>hola</p>");
        QTest::newRow("json 500") << 500 << QByteArray(R"({"version":"1.4","build":43})");
        QTest::newRow("json 404") << 404 << QByteArray(R"({"version":"1.4","build":43})");
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, feed);
        m_feedStatus = status;
        m_feed = feed;
        auto updates = checker();
        QCOMPARE(ask(*updates, true), Resultado::fallo);
        QVERIFY(!updates->aviso());
    }

    // The closed server's address gives the checker a port with nothing listening; the check must
    // still end, with fallo.
    void refusedPortFails()
    {
        TestServer closed;
        QVERIFY(closed.start());
        const QUrl address = closed.baseUrl();
        closed.close();
        UpdateChecker updates(UpdateChecker::Options { address, page, QStringLiteral("42") });
        QCOMPARE(ask(updates, true), Resultado::fallo);
    }

    // With no service address the check fails at once and no request reaches the local server.
    void withoutAServiceNothingIsAsked()
    {
        UpdateChecker updates(UpdateChecker::Options { std::nullopt, page, QStringLiteral("42") });
        QCOMPARE(ask(updates, false), Resultado::fallo);
        QVERIFY(m_server.requests().isEmpty());
    }

    // Downloading opens the fixed page, drops the notice and stores no postponement.
    void optionalNotice()
    {
        auto updates = checker();
        QCOMPARE(ask(*updates, false), Resultado::nueva);
        updates->descargar();
        QCOMPARE(m_platform->opened, QList<QUrl>({ page }));
        QVERIFY(!updates->aviso());
        QCOMPARE(UpdateChecker::pospuesta(), qint64(0));

        // Closing the alert lets it go until the next launch, without putting it off.
        QCOMPARE(ask(*updates, false), Resultado::nueva);
        // cerrar() drops the notice for this checker only; pospuesta() stays 0, so the next check
        // on the same checker offers the build again.
        updates->cerrar();
        QVERIFY(!updates->aviso());
        QCOMPARE(UpdateChecker::pospuesta(), qint64(0));
    }

    // minimo 45 > installed 42 makes the notice mandatory, so posponer() and cerrar() leave it in
    // place and store nothing.
    void mandatoryNoticeStays()
    {
        m_feed = R"({"version":"2.0","build":50,"minimo":45})";
        auto updates = checker();
        QCOMPARE(ask(*updates, false), Resultado::nueva);
        QVERIFY(updates->aviso()->obligatorio);
        updates->posponer();
        updates->cerrar();
        QVERIFY(updates->aviso());
        QCOMPARE(UpdateChecker::pospuesta(), qint64(0));
        // Each descargar() opens the page again and the mandatory notice is still there
        // afterwards.
        updates->descargar();
        updates->descargar();
        QCOMPARE(m_platform->opened, QList<QUrl>({ page, page }));
        QVERIFY(updates->aviso());
    }

    // posponer() stores the offered build; the inner scope destroys the first checker so the next
    // one stands for a new launch reading the stored value.
    void putOffUntilANewerBuild()
    {
        m_feed = R"({"version":"1.4","build":43})";
        {
            auto first = checker();
            QCOMPARE(ask(*first, false), Resultado::nueva);
            first->posponer();
            QVERIFY(!first->aviso());
            QCOMPARE(UpdateChecker::pospuesta(), qint64(43));
        }
        // The next launch: the automatic check stays silent, a check by hand shows it.
        auto next = checker();
        // The automatic check reports nueva yet shows no notice, because 43 was put off; the check
        // by hand that follows shows it.
        QCOMPARE(ask(*next, false), Resultado::nueva);
        QVERIFY(!next->aviso());
        QCOMPARE(ask(*next, true), Resultado::nueva);
        QVERIFY(next->aviso());
        QCOMPARE(next->aviso()->build, qint64(43));

        m_feed = R"({"version":"1.5","build":44})";
        // Build 44 is newer than the postponed 43, so even the automatic check shows it; no test
        // step here downloads, so nothing was opened.
        auto later = checker();
        QCOMPARE(ask(*later, false), Resultado::nueva);
        QCOMPARE(later->aviso()->build, qint64(44));
        QVERIFY(m_platform->opened.isEmpty());
    }

    // Without a prior check there is no notice, so all three actions open nothing and store no
    // postponement.
    void nothingToDoWithoutANotice()
    {
        auto updates = checker();
        updates->descargar();
        updates->posponer();
        updates->cerrar();
        QVERIFY(m_platform->opened.isEmpty());
        QCOMPARE(UpdateChecker::pospuesta(), qint64(0));
    }
};

// Builds a QCoreApplication, not a GUI one, and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(UpdateCheckerTest)
#include "tst_updatechecker.moc"
