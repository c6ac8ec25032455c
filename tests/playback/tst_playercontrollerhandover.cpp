/*
 * Runs a real PlayerController on the GStreamer backend against local test servers. It checks when
 * playback is handed to libVLC through the needsOtherEngine signal, and when a failure is reported
 * instead. The Player helper shortens the tick, watchdog, inspection, probe and resolver waits so
 * that every timed QTRY check finishes within its limit. It also records each hand-over and each
 * notice. initTestCase registers the routes once on the shared media server and on a second server
 * that speaks TLS. init clears the resolver's remembered addresses so that one test's findings
 * cannot redirect the next. The interface language is Spanish, so the expected notices and
 * headlines are the Spanish texts.
 */
#include "PlaybackMedia.h"

#include "foundation/Localized.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"
#include "sources/StreamResolver.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The kind follows the live flag: a live request gets MediaKind::live and any other request gets
// MediaKind::movie.
PlaybackRequest request(const QUrl &url, bool live)
{
    PlaybackRequest r;
    r.url = url;
    r.isLive = live;
    r.kind = live ? MediaKind::live : MediaKind::movie;
    return r;
}

// Every load in this file sends this user agent, which comes from the shared media fixtures.
const QString userAgent = QString::fromLatin1(PlaybackMedia::lockedUserAgent());

// A controller on GStreamer with short waits, counting its hand-overs to libVLC.
struct Player
{
    // The controller builds its own GStreamer backend. Its waits are cut down: short tick and
    // watchdog intervals, inspection 300 ms after ready, probes bounded at 3 s and 4 s, and the
    // resolver at 2 s. The http fallback stays off unless a test enables it.
    Player()
    {
        backend()->setTickInterval(200);
        backend()->setWatchdogInterval(1500);
        controller.formatInspectionDelayMs = 300;
        controller.probeTimeouts = { 3000ms, 4000ms };
        controller.resolverTimeoutSeconds = 2;
        controller.allowInsecureFallback = false;
        QObject::connect(&controller, &EngineController::needsOtherEngine, [this] { ++handOvers; });
        QObject::connect(&controller, &PlayerController::noticeChanged, [this] {
            // notice() is optional, so only set notices are appended. Clearing a notice adds no
            // entry, which lets tests compare the whole list exactly.
            if (controller.notice())
                notices.append(*controller.notice());
        });
    }
    // The static_cast is only valid because the controller here was built without an injected
    // backend, so its player is the GStreamer one.
    GstPlayerBackend *backend() { return static_cast<GstPlayerBackend *>(controller.player()); }

    PlayerController controller;
    int handOvers = 0;
    QStringList notices;
};

} // namespace

class PlayerControllerHandOverTest : public QObject
{
    Q_OBJECT

    PlaybackMedia &media = PlaybackMedia::shared();
    // Supplies the Matroska file whose video GStreamer cannot decode. It is served under an
    // address with no extension.
    MediaFixtures ownMedia;
    // A second server, started with TLS and a self-signed certificate in initTestCase. It serves
    // the https cases.
    TestServer secure;

private Q_SLOTS:
    void initTestCase()
    {
        // Silent output lets the GStreamer pipeline run without a sound device.
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(media.isValid());
        QVERIFY(!ownMedia.undecodableVideoMkv().isEmpty());
        TestServer &server = media.server();
        // No extension in the address: nothing but the stream itself says it is Matroska.
        server.serveFile(QStringLiteral("/vod/undecodable"), ownMedia.undecodableVideoMkv(), "video/x-matroska");
        server.route(QStringLiteral("/live/page"), TestResponse { 200, "<html><body>Sign in</body></html>", "text/html" });
        // The player's request gets the headers and then nothing; the probe gets a transport stream.
        server.route(QStringLiteral("/live/stalled"), [](const RecordedRequest &request) {
            TestResponse response;
            response.contentType = "video/mp2t";
            // A diagnosis probe asks for exactly bytes 0-2047 and gets 2048 bytes. Any other
            // request gets a 1 MiB body marked to stall, so the player's own read never completes.
            response.body = QByteArray(request.header("range") == "bytes=0-2047" ? 2048 : 1 << 20, '\x47');
            response.stall = request.header("range") != "bytes=0-2047";
            return response;
        });
        QVERIFY(secure.startTls());
        secure.route(QStringLiteral("/live/channel"), TestResponse { 200, QByteArray(8192, '\x47'), "video/mp2t" });
    }

    // Remembered working addresses survive between tests unless cleared, and they would change
    // which URL a load opens.
    void init() { StreamResolver::memory().clear(); }

    void namesTheCodecsOfGeneratedMedia()
    {
        Player player;
        player.controller.load(request(media.mp4(), false), userAgent);
        // Waits up to 5 s for format inspection to fill in the video codec after the pipeline is
        // ready.
        QTRY_VERIFY_WITH_TIMEOUT(player.controller.stats().videoCodec, 5000);
        const StreamStats stats = player.controller.stats();
        QCOMPARE(stats.videoCodec, QStringLiteral("H.264 / AVC"));
        QCOMPARE(stats.audioCodec, QStringLiteral("AAC"));
        QCOMPARE(stats.sampleRate, 48000.0);
        QCOMPARE(stats.audioChannels, 1);
        QCOMPARE(stats.resolution, QSizeF(640, 360));
        QCOMPARE(stats.frameRate, 25.0);
        QVERIFY(!stats.isAudioOnly);

        // The measured part: what the source read, and a quality from the third tick on.
        QTRY_VERIFY_WITH_TIMEOUT(player.controller.stats().quality != SignalQuality::unknown, 5000);
        const StreamStats measured = player.controller.stats();
        QVERIFY(measured.observedBitrate > 0);
        QVERIFY(measured.transferredBytes > 0);
        QVERIFY(measured.startupSeconds > 0);
        QCOMPARE(measured.serverAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(player.handOvers, 0);
    }

    void aVideoCodecWithoutDecoderHandsOverAtOnceAndOnce()
    {
        Player player;
        // Clearing the request log first means the loop at the end sees only this test's requests.
        media.server().clearRequests();
        player.controller.load(request(media.url(QStringLiteral("/vod/undecodable")), false), userAgent);
        // The hand-over must come within 5 s of loading, well before the watchdog and probe
        // timeouts would matter.
        QTRY_COMPARE_WITH_TIMEOUT(player.handOvers, 1, 5000);
        QCOMPARE(player.controller.state(), PlayerController::State::failed);
        QCOMPARE(player.notices, QStringList { QStringLiteral("Cambiando al motor VLC…") });
        // Whatever GStreamer reports afterwards (its watchdog included), no second hand-over,
        // no diagnosis and no probe.
        QTest::qWait(2000);
        QCOMPARE(player.handOvers, 1);
        QVERIFY(!player.controller.failure());
        // A range header of bytes=0-2047 marks a diagnosis probe. Finding none proves that no
        // diagnosis was started after the hand-over.
        for (const RecordedRequest &recorded : media.server().requests())
            QVERIFY(recorded.header("range") != "bytes=0-2047");
    }

    void aStalledStreamWhoseServerSendsMediaGoesToLibVLCLate()
    {
        Player player;
        player.controller.load(request(media.url(QStringLiteral("/live/stalled")), true), userAgent);
        // The 8 s limit leaves room for the stall to be noticed by the watchdog and then for the
        // probe to find media.
        QTRY_COMPARE_WITH_TIMEOUT(player.handOvers, 1, 8000);
        QCOMPARE(player.notices, QStringList { QStringLiteral("GStreamer no decodifica este vídeo; cambiando al motor VLC…") });
        QVERIFY(!player.controller.failure());
    }

    void aWebPageServedAsVideoIsNotCompatible()
    {
        Player player;
        player.controller.load(request(media.url(QStringLiteral("/live/page")), true), userAgent);
        QTRY_VERIFY_WITH_TIMEOUT(player.controller.failure(), 8000);
        QCOMPARE(player.controller.failure()->headline, QStringLiteral("El formato no es compatible"));
        QCOMPARE(player.controller.state(), PlayerController::State::failed);
        QCOMPARE(player.handOvers, 0);
    }

    void aSelfSignedCertificateFails()
    {
        Player player;
        player.controller.load(request(secure.url(QStringLiteral("/live/channel")), true), userAgent);
        QTRY_VERIFY_WITH_TIMEOUT(player.controller.failure(), 8000);
        QCOMPARE(player.controller.failure()->headline, QStringLiteral("El certificado del servidor no es válido"));
        // With allowInsecureFallback false, the request keeps its https scheme and no notice is
        // raised.
        QCOMPARE(player.controller.currentRequest()->url.scheme(), QStringLiteral("https"));
        QVERIFY(player.notices.isEmpty());
    }

    void withConsentASelfSignedCertificateIsRetriedOnceOverHttp()
    {
        Player player;
        player.controller.allowInsecureFallback = true;
        const QUrl address = secure.url(QStringLiteral("/live/channel"));
        player.controller.load(request(address, true), userAgent);
        QTRY_VERIFY_WITH_TIMEOUT(player.controller.failure(), 10000);
        QCOMPARE(player.notices, QStringList { QStringLiteral("El certificado del servidor falló; reintentando sin cifrado (http).") });
        QUrl insecure = address;
        insecure.setScheme(QStringLiteral("http"));
        // The retry changes only the scheme; host, port and path stay the same.
        QCOMPARE(player.controller.currentRequest()->url, insecure);
        // The listener only speaks TLS, so the http address fails as well, and stays failed.
        QTest::qWait(500);
        QCOMPARE(player.controller.currentRequest()->url, insecure);
        QCOMPARE(player.controller.state(), PlayerController::State::failed);
    }
};

QTEST_GUILESS_MAIN(PlayerControllerHandOverTest)
#include "tst_playercontrollerhandover.moc"
