/*
 * Checks how FailureDiagnosis settles a failed playback against a local TestServer whose routes
 * are set once in initTestCase. Each test builds a PlaybackRequest and passes it to diagnose(),
 * which runs one diagnosis with the same generic stream error. diagnose() waits for the single
 * finished signal and returns its Outcome. Tests then check the Outcome's kind (handOver, failure
 * or restart), its notice or failure text, and which requests reached the server.
 * StreamResolver::memory() is shared between diagnoses, so init() clears it before each test,
 * while the server's request log is cleared inside the tests that count requests.
 */
#include "playback/FailureDiagnosis.h"

#include "TestServer.h"
#include "foundation/Localized.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(FailureDiagnosis::Outcome)

namespace {

const QString userAgent = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");

// Media routes get a 4096-byte body of one repeated byte, so their probe sees a non-empty answer.
TestResponse answer(const QByteArray &contentType, const QByteArray &body = QByteArray(4096, '\x47'))
{
    TestResponse response;
    response.contentType = contentType;
    response.body = body;
    return response;
}

// Every request carries the same fixed title, so a restart can be checked for keeping it.
PlaybackRequest request(const QUrl &url, bool live)
{
    PlaybackRequest request;
    request.url = url;
    request.isLive = live;
    request.title = QStringLiteral("Prueba");
    return request;
}

// All diagnoses start from this one generic stream error, so only the probe of the address decides
// the outcome.
PlaybackErrorContext streamError()
{
    PlaybackErrorContext context;
    context.errorDescription = QStringLiteral("Internal data stream error.");
    context.errorDomain = QStringLiteral("gst-stream-error-quark");
    context.errorCode = 1;
    return context;
}

} // namespace

class FailureDiagnosisTest : public QObject
{
    Q_OBJECT

    TestServer m_server;

    // The lambda stands in for asking whether another engine can take the media. The short
    // resolver and probe timeouts keep a whole diagnosis well inside the 10-second wait. If
    // nothing arrives, a default-constructed Outcome is returned and the caller's comparisons
    // fail.
    FailureDiagnosis::Outcome diagnose(const PlaybackRequest &failed, bool canHandOver = true, bool triedInsecure = false)
    {
        FailureDiagnosis diagnosis(
            { failed, streamError(), LiveFormat::hls, triedInsecure, userAgent }, [canHandOver] { return canHandOver; });
        diagnosis.resolverTimeoutSeconds = 2;
        diagnosis.probeTimeouts = { std::chrono::milliseconds(3000), std::chrono::milliseconds(4000) };
        QSignalSpy finished(&diagnosis, &FailureDiagnosis::finished);
        diagnosis.start();
        // finished may already have been emitted inside start(); waiting then would wait for a
        // second emission and time out, so the spy is checked first.
        if (finished.isEmpty() && !finished.wait(10000))
            return {};
        return finished.constFirst().constFirst().value<FailureDiagnosis::Outcome>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QSignalSpy can only record arguments of a registered type.
        qRegisterMetaType<FailureDiagnosis::Outcome>();
        // The expected headlines and notices below are the Spanish texts.
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(m_server.start());
        m_server.route(QStringLiteral("/live/ts"), answer("video/mp2t"));
        m_server.route(QStringLiteral("/live/login"), answer("text/html; charset=utf-8", "<html><body>Login</body></html>"));
        m_server.route(QStringLiteral("/movie/film.mkv"), answer("video/x-matroska"));
        m_server.route(QStringLiteral("/held/*"), [](const RecordedRequest &) {
            TestResponse response = answer("video/mp2t");
            response.held = true;
            return response;
        });
    }

    // An address remembered by one test would otherwise answer a later diagnosis without any
    // request reaching the server.
    void init() { StreamResolver::memory().clear(); }

    void liveMediaGoesToLibVLC()
    {
        const FailureDiagnosis::Outcome outcome = diagnose(request(m_server.url(QStringLiteral("/live/ts")), true));
        QCOMPARE(outcome.kind, FailureDiagnosis::Outcome::Kind::handOver);
        QCOMPARE(outcome.notice, QStringLiteral("GStreamer no decodifica este vídeo; cambiando al motor VLC…"));
        QVERIFY(!outcome.failure);
        // A live channel is probed directly: no extension search.
        QCOMPARE(m_server.requestsTo(QStringLiteral("/live/ts")).size(), 1);
    }

    void withoutATakerMediaIsExplained()
    {
        // Same media answer as above, but with no engine to take it the outcome becomes a failure.
        const FailureDiagnosis::Outcome outcome = diagnose(request(m_server.url(QStringLiteral("/live/ts")), true), false);
        QCOMPARE(outcome.kind, FailureDiagnosis::Outcome::Kind::failure);
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->headline, QStringLiteral("El formato no es compatible"));
    }

    void aWebPageServedAsVideoIsNotCompatible()
    {
        // An HTML answer is a failure even though handing over is allowed.
        const FailureDiagnosis::Outcome outcome = diagnose(request(m_server.url(QStringLiteral("/live/login")), true));
        QCOMPARE(outcome.kind, FailureDiagnosis::Outcome::Kind::failure);
        QCOMPARE(outcome.failure->headline, QStringLiteral("El formato no es compatible"));
        QVERIFY(outcome.failure->canSwitchFormat);
    }

    void aMovieIsFoundOnceUnderAnotherExtension()
    {
        m_server.clearRequests();
        // Only film.mkv has a route, so the .mp4 address must be found under another extension.
        const PlaybackRequest movie = request(m_server.url(QStringLiteral("/movie/film.mp4")), false);
        const FailureDiagnosis::Outcome found = diagnose(movie);
        QCOMPARE(found.kind, FailureDiagnosis::Outcome::Kind::restart);
        QVERIFY(found.request);
        QCOMPARE(found.request->url, m_server.url(QStringLiteral("/movie/film.mkv")));
        QCOMPARE(found.request->title, movie.title);
        QCOMPARE(found.notice, QStringLiteral("El proveedor cambió el formato de este archivo. Nabrio lo encontró como .mkv"));

        // Playing the found address fails too: it is not searched again, the server is asked.
        m_server.clearRequests();
        const FailureDiagnosis::Outcome second = diagnose(*found.request);
        QCOMPARE(second.kind, FailureDiagnosis::Outcome::Kind::handOver);
        QCOMPARE(m_server.requests().size(), 1);

        // The first address fails again (a new load): the remembered address is used at once.
        m_server.clearRequests();
        const FailureDiagnosis::Outcome again = diagnose(movie);
        QCOMPARE(again.kind, FailureDiagnosis::Outcome::Kind::restart);
        QCOMPARE(again.request->url, found.request->url);
        QVERIFY(m_server.requests().isEmpty());
    }

    void aMissingMovieIsSearchedOnceThenExplained()
    {
        // gone.mp4 has no route under any extension; the second run sends just one request, so the
        // failed search is not repeated.
        const PlaybackRequest movie = request(m_server.url(QStringLiteral("/movie/gone.mp4")), false);
        const FailureDiagnosis::Outcome first = diagnose(movie);
        QCOMPARE(first.kind, FailureDiagnosis::Outcome::Kind::failure);
        QCOMPARE(first.failure->headline, QStringLiteral("El servidor no tiene ese contenido"));
        m_server.clearRequests();
        const FailureDiagnosis::Outcome second = diagnose(movie);
        QCOMPARE(second.kind, FailureDiagnosis::Outcome::Kind::failure);
        QCOMPARE(m_server.requests().size(), 1); // the probe alone
    }

    void aDiagnosisDeletedBeforeItEndsSaysNothing()
    {
        auto *diagnosis = new FailureDiagnosis(
            { request(m_server.url(QStringLiteral("/held/ch")), true), streamError(), LiveFormat::hls, false, userAgent },
            [] { return true; });
        QSignalSpy finished(diagnosis, &FailureDiagnosis::finished);
        diagnosis->start();
        // Deletion happens only once the server holds the probe request, so the diagnosis is
        // destroyed while it waits.
        QTRY_COMPARE(m_server.heldCount(), 1);
        delete diagnosis;
        QVERIFY(m_server.releaseHeld(QStringLiteral("/held/ch")));
        // The 100 ms give any late reply time to arrive before checking that no finished signal
        // was emitted.
        QTest::qWait(100);
        QVERIFY(finished.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FailureDiagnosisTest)
#include "tst_failurediagnosis.moc"
