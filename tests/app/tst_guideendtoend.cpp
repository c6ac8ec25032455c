// The guide and the cards against a real store: the store loads a panel playlist from the fake
// panel, a strip of cards over the live section draws the test server's logos and the programme
// on air, and beside it the lines of the channel that a player is playing from the same panel.
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"

#include "FakePanel.h"
#include "MediaFixtures.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "catalogue/MediaCardModel.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "metadata/EPGStore.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"
#include "store/AppStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// A QVideoSink that counts the frames it is given.
class FrameCounter : public QVideoSink
{
public:
    // Counts only valid frames, through its own videoFrameChanged signal. The test polls the count
    // with QTRY until playback has produced enough.
    FrameCounter()
    {
        connect(this, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            if (frame.isValid())
                ++frames;
        });
    }
    int frames = 0;
};

// Encodes a 40 × 30 PNG filled with one colour into the response body. A uniform fill lets the
// test check a single pixel of the drawn logo against that colour.
TestResponse png(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    TestResponse response;
    QBuffer buffer(&response.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    response.contentType = "image/png";
    return response;
}

// Cards are 160 wide with 16 spacing, so each takes 176 and four take 4 × 176. The now-playing
// panel sits just right of them and the root adds 24 margin plus 360 for it. Each card is named
// "card_" plus its item id for lookup.
const char *stripQml = R"(
import QtQuick
import Nabrio

Rectangle {
    id: root
    property alias now: now
    property alias cards: cards
    width: 4 * 176 + 24 + 360
    height: 200
    gradient: Gradient {
        GradientStop { position: 0; color: Colors.backgroundTop }
        GradientStop { position: 1; color: Colors.backgroundBottom }
    }
    Row {
        x: 12
        y: 12
        spacing: 16
        Repeater {
            id: cards
            model: AppStore.visibleItems
            delegate: MediaCard {
                required property int index
                required property string itemID
                objectName: "card_" + itemID
                width: 160
                item: AppStore.visibleItems.itemAt(index)
            }
        }
    }
    AhoraEnCanal {
        id: now
        objectName: "now"
        x: 4 * 176 + 20
        y: 20
        font.pixelSize: 12
    }
}
)";

} // namespace

// Runs once per case: initTestCase loads the playlist into a real store, and the single test
// builds the strip over it.
class GuideEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Media files for the fake panel. The setup requires a non-empty TS file before anything
    // starts.
    MediaFixtures m_media;
    TestServer m_server;
    // Fake panel API served from m_server, sized in initTestCase.
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<AppStore> m_store;
    // The one playlist, written to playlists.json before the store is made so the store loads it
    // on start.
    Playlist m_playlist;

private Q_SLOTS:
    // Silences audio and uses an in-memory keychain. It builds a panel with 4 live channels, 2
    // movies, 1 series and 1 category, whose logo addresses point at the test server's /logos/
    // path.
    void initTestCase()
    {
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        QVERIFY(m_media.isValid() && !m_media.ts().isEmpty());
        QVERIFY(m_server.start());
        FakePanelOptions options;
        options.liveChannels = 4;
        options.movies = 2;
        options.series = 1;
        options.categories = 1;
        options.mediaFolder = m_media.folder();
        options.logoBase = m_server.url(QStringLiteral("/logos/")).toString();
        m_panel = std::make_unique<FakePanel>(options);
        // Installs the panel's routes on the server. The logo routes below are then added for
        // three of the four channels.
        m_panel->install(m_server);
        // Logos of the first, second and fourth channel; the third one's is missing.
        m_server.route(QStringLiteral("/logos/") + FakePanel::liveStreamID(0) + QStringLiteral(".png"), png(QColor(220, 30, 30)));
        m_server.route(QStringLiteral("/logos/") + FakePanel::liveStreamID(1) + QStringLiteral(".png"), png(QColor(30, 160, 40)));
        m_server.route(QStringLiteral("/logos/") + FakePanel::liveStreamID(3) + QStringLiteral(".png"), png(QColor(30, 60, 200)));

        // The playlist points at the test server as an Xtream panel, and a keychain entry is
        // stored under its id text.
        m_playlist.name = QStringLiteral("Panel de prueba");
        m_playlist.kind = PlaylistKind::xtream;
        m_playlist.serverURL = m_server.baseUrl().toString();
        m_playlist.username = QStringLiteral("demo");
        Keychain::set(QStringLiteral("secret"), m_playlist.idText());
        // The file sits in the test data folder and must exist before the AppStore below is
        // constructed.
        QFile file(QDir(m_data.path()).filePath(QStringLiteral("playlists.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(Playlist::listToJson({ m_playlist }).toArray()).toJson());
        file.close();

        // The store is registered with the app so QML sees it. Live streams use TS, texts are
        // Spanish, and the live section makes the visible items the panel's channels.
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.liveFormat = LiveFormat::ts;
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        m_store->setSection(AppSection::live);
        // Loading from the panel is asynchronous, so this polls up to 15 s for at least three
        // channels.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->visibleItems().size() >= 3, 15000);
    }

    // Unregisters the store from the app before destroying it, then removes the keychain backend.
    void cleanupTestCase()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    // The first visible channel is stream 0. Its playback request must give an EPG key with the
    // same stream id, which later feeds the now-playing panel. The second channel is made a
    // favourite.
    void cardsAndGuideFromThePanel()
    {
        QList<MediaItem> live = m_store->visibleItems();
        QCOMPARE(live.constFirst().id, QStringLiteral("live-") + FakePanel::liveStreamID(0));
        const std::optional<PlaybackRequest> request = m_store->streamRequest(live.constFirst());
        QVERIFY(request);
        const std::optional<EPGClave> key = EPGStore::shared().clave(*request);
        QVERIFY(key);
        QCOMPARE(key->streamID, FakePanel::liveStreamID(0));
        m_store->toggleFavorite(live.at(1));

        // The engine is prepared by the app so the strip's imports, MediaCard, AhoraEnCanal and
        // the AppStore singleton resolve. On failure the component's error text is reported.
        QQmlEngine engine;
        NabrioApp::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(stripQml, QUrl(QStringLiteral("qrc:/GuideEndToEnd.qml")));
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *strip = qobject_cast<QQuickItem *>(made.get());
        QQuickWindow window;
        // The window matches the strip's size and must be exposed before items are searched and
        // pixels grabbed.
        window.resize(int(strip->width()), int(strip->height()));
        strip->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *now = findItem(strip, QStringLiteral("now"));
        QVERIFY(now);
        // The panel shows the programme for whatever key its "clave" property holds, here channel
        // 0's.
        now->setProperty("clave", EPGStore::keyValue(key));

        // The channel plays from the same panel while its lines show.
        PlayerController player;
        // Counts frames from the same request the card shows, played with the store's user agent.
        FrameCounter sink;
        player.player()->addVideoSink(&sink);
        player.load(*request, m_store->settings().userAgent);

        const QString firstCard = QStringLiteral("card_live-") + FakePanel::liveStreamID(0);
        QQuickItem *first = findItem(strip, firstCard);
        QVERIFY(first);
        QQuickItem *secondLine = findItem(first, QStringLiteral("secondLine"));
        // Waits up to 10 s for the guide. The first card's second line must show channel 1's
        // current programme, and its progress bar must be visible with a value between 0 and 1.
        QTRY_COMPARE_WITH_TIMEOUT(secondLine->property("text").toString(), QStringLiteral("Programa 2 del canal 1"), 10000);
        QQuickItem *progress = findItem(first, QStringLiteral("guideProgress"));
        QVERIFY(progress->isVisible());
        const double valor = progress->property("valor").toDouble();
        QVERIFY(valor >= 0 && valor <= 1);
        QQuickItem *current = findItem(now, QStringLiteral("currentTitle"));
        // The now-playing panel must show the same programme as the card's second line.
        QTRY_COMPARE_WITH_TIMEOUT(current->property("text").toString(), QStringLiteral("Programa 2 del canal 1"), 10000);
        QVERIFY(now->isVisible());

        // Logos drawn from the server; the missing one gives the initials.
        QQuickItem *missing = findItem(strip, QStringLiteral("card_live-") + FakePanel::liveStreamID(2));
        // Channel index 2 has no logo route, so its card must fall back to initials from its name
        // "ES: Canal 3 HD".
        QVERIFY(missing);
        QQuickItem *initials = findItem(missing, QStringLiteral("fallbackText"));
        QTRY_VERIFY_WITH_TIMEOUT(initials->isVisible(), 10000);
        QCOMPARE(initials->property("text").toString(), QStringLiteral("EC")); // "ES: Canal 3 HD"
        // For each served logo, waits for the picture to load, then grabs the window until the
        // pixel at the card's horizontal centre and 52 px down has that logo's fill colour. The
        // comma expression regrabs on every try.
        const QList<QPair<int, QColor>> logos { { 0, QColor(220, 30, 30) }, { 1, QColor(30, 160, 40) }, { 3, QColor(30, 60, 200) } };
        for (const auto &[index, colour] : logos) {
            QQuickItem *card = findItem(strip, QStringLiteral("card_live-") + FakePanel::liveStreamID(index));
            QVERIFY(card);
            QQuickItem *picture = findItem(card, QStringLiteral("picture"));
            QTRY_VERIFY_WITH_TIMEOUT(picture->isVisible() && picture->property("hasPicture").toBool(), 10000);
            const QPointF centre = card->mapToScene(QPointF(card->width() / 2, 52));
            QImage shot;
            QTRY_VERIFY_WITH_TIMEOUT(
                (shot = window.grabWindow(), !shot.isNull() && shot.pixelColor(centre.toPoint()) == colour), 5000);
        }

        // Playback must reach 10 valid frames within 15 s and be in the playing state while the
        // cards and guide are on screen.
        QTRY_VERIFY_WITH_TIMEOUT(sink.frames >= 10, 15000);
        QCOMPARE(player.state(), PlayerController::State::playing);

        // Redraws the strip in Spanish and then English, waiting 100 ms after each language
        // change. A screenshot is saved only when a path is returned, and an empty path skips
        // saving.
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            QTest::qWait(100);
            const QString path = Screenshots::fileFor(QStringLiteral("tarjetas-panel-") + language);
            if (!path.isEmpty())
                QVERIFY(window.grabWindow().save(path));
        }
        // Stops playback before the player, sink and window go out of scope.
        player.stop();
    }
};

QTEST_MAIN(GuideEndToEndTest)
#include "tst_guideendtoend.moc"
