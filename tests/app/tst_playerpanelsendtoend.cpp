// The player panels beside real engines: the stream inspector follows a GStreamer and a libVLC
// playback of the 90 s clip from the local server, and the failure view shows a real 404.
#include "FailureViewModel.h"
#include "ServerSpeedRowModel.h"
#include "StreamInspectorModel.h"

#include "ManualTimers.h"
#include "PlaybackMedia.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "playback/GstPlayerBackend.h"
#include "playback/PlayerController.h"
#include "playback/VLCController.h"
#include "playback/VLCVideoSurface.h"
#include "store/AppStore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QVariantMap>

namespace {

// The same locked agent text goes both to each controller and to the inspector's probeUserAgent.
const QString userAgent = QString::fromLatin1(PlaybackMedia::lockedUserAgent());

// A movie request with only its URL set: no title and not live.
PlaybackRequest request(const QUrl &url)
{
    PlaybackRequest r;
    r.url = url;
    r.kind = MediaKind::movie;
    return r;
}

// Returns the "value" of the first row map whose "label" matches. A missing row gives an empty
// string, so the QTRY loops keep waiting instead of failing early. Labels are Spanish because
// initTestCase sets Spanish.
QString rowValue(const QVariantList &rows, const QString &label)
{
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        if (map.value(QStringLiteral("label")).toString() == label)
            return map.value(QStringLiteral("value")).toString();
    }
    return {};
}

} // namespace

class PlayerPanelsEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    // The shared media object supplies the clip URLs (longMp4, longTs, url()) that the local
    // server serves.
    PlaybackMedia &media = PlaybackMedia::shared();

    // Builds both panels side by side in one inline QML item, with a qrc base URL for the
    // component. If creation fails, the QML errors are logged and a null pointer is returned,
    // which each caller's QVERIFY catches. The returned pointer owns the root, so the panels die
    // at the end of each test.
    std::unique_ptr<QObject> makePanels()
    {
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import Nabrio
            Item {
                width: 840; height: 900
                property alias inspector: inspector
                property alias failureView: failureView
                StreamInspector { id: inspector; width: 320; height: 900 }
                FailureView { id: failureView; x: 320; width: 520; height: 900 }
            })",
                          QUrl(QStringLiteral("qrc:/EndToEnd.qml")));
        std::unique_ptr<QObject> panels(component.create());
        if (!panels)
            qWarning() << component.errors();
        return panels;
    }

    // Follows the root's inspector alias to the StreamInspector item, then that item's
    // inspectorModel property.
    static StreamInspectorModel *inspectorModel(QObject *panels)
    {
        return panels->property("inspector").value<QObject *>()->property("inspectorModel").value<StreamInspectorModel *>();
    }

private Q_SLOTS:
    // The store is attached before prepareEngine runs on the QML engine. GStreamer audio is
    // silenced for the run, and Spanish is set so the row labels below match. Every test also
    // needs valid media, including the long MP4 clip.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(media.isValid());
        QVERIFY(!media.longMp4().isEmpty());
    }

    // Releases the QML engine first, then detaches and destroys the store, then drops the keychain
    // backend.
    void cleanupTestCase()
    {
        m_engine.reset();
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    // The panels here are not wired to the controller by themselves: the test sets engineLabel,
    // the probe URL and the agent by hand, and forwards stats and duration on each change signal.
    // It then waits up to 10 s until the fluidity row shows a percentage and the quality has
    // reached at least good.
    void inspectorFollowsAGStreamerPlayback()
    {
        auto panels = makePanels();
        QVERIFY(panels);
        QObject *inspector = panels->property("inspector").value<QObject *>();
        StreamInspectorModel *facts = inspectorModel(panels.get());
        QVERIFY(facts);

        PlayerController controller;
        FrameCounter sink;
        // The counter is added as an extra video sink, so frames are counted alongside normal
        // playback.
        controller.player()->addVideoSink(&sink);
        const QUrl url = media.longMp4();
        inspector->setProperty("engineLabel", QStringLiteral("GStreamer"));
        inspector->setProperty("probeURL", url);
        inspector->setProperty("probeUserAgent", userAgent);
        connect(&controller, &PlayerController::statsChanged, inspector,
                [&] { inspector->setProperty("stats", QVariant::fromValue(controller.stats())); });
        connect(&controller, &PlayerController::durationChanged, inspector,
                [&] { inspector->setProperty("durationSeconds", controller.duration()); });
        controller.load(request(url), userAgent);
        QTRY_VERIFY_WITH_TIMEOUT(rowValue(facts->signalRows(), QStringLiteral("Fluidez")).endsWith(QStringLiteral(" %"))
                                     && facts->quality() >= signalQualityRaw(SignalQuality::good),
                                 10000);
        // These values are only logged, not checked, since the figures depend on timing.
        qInfo("GStreamer at %.1f s: quality %s, buffer %s, fluidity %s, bit rate %s", controller.position(),
              qPrintable(facts->qualityTitle()), qPrintable(rowValue(facts->signalRows(), QStringLiteral("Búfer"))),
              qPrintable(rowValue(facts->signalRows(), QStringLiteral("Fluidez"))),
              qPrintable(rowValue(facts->signalRows(), QStringLiteral("Caudal real"))));
        // The expected resolution uses the multiplication sign "×", not the letter x.
        QCOMPARE(rowValue(facts->videoRows(), QStringLiteral("Resolución")), QStringLiteral("1280×720"));
        QCOMPARE(rowValue(facts->connectionRows(), QStringLiteral("Servidor")), QStringLiteral("127.0.0.1"));
        QCOMPARE(rowValue(facts->signalRows(), QStringLiteral("Motor")), QStringLiteral("GStreamer"));
        QTRY_VERIFY_WITH_TIMEOUT(sink.frames > 100, 10000);
        QCOMPARE(sink.lastSize, QSize(1280, 720));

        // The speed row is reached through the inspector's speedRow item and its row property. The
        // measurement waits until the required rate is known, runs for 2 s and allows 15 s for a
        // result.
        auto *row = inspector->property("speedRow").value<QObject *>()->property("row").value<ServerSpeedRowModel *>();
        QVERIFY(row);
        QTRY_VERIFY_WITH_TIMEOUT(row->measuredRequired().has_value(), 10000);
        row->setMeasureSeconds(2);
        row->measure();
        QTRY_VERIFY_WITH_TIMEOUT(row->hasResult(), 15000);
        QVERIFY(!row->verdictText().isEmpty());
        qInfo("speed row: %s against %s: %s", qPrintable(row->speedText()), qPrintable(row->requiredText()), qPrintable(row->verdictText()));
        controller.stop();
    }

    // The same inspector fed by libVLC playing the long .ts clip. Only engineLabel and stats are
    // set, with no probe URL.
    void inspectorShowsVLCOnTheTsClip()
    {
        QVERIFY(!media.longTs().isEmpty());
        auto panels = makePanels();
        QVERIFY(panels);
        QObject *inspector = panels->property("inspector").value<QObject *>();
        StreamInspectorModel *facts = inspectorModel(panels.get());

        VLCController controller;
        QVideoSink sink;
        int frames = 0;
        // Counts only valid frames that reach the sink through the controller's video view.
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&](const QVideoFrame &frame) { frames += frame.isValid() ? 1 : 0; });
        controller.videoView()->setVideoSink(&sink);
        inspector->setProperty("engineLabel", QStringLiteral("VLC"));
        connect(&controller, &VLCController::statsChanged, inspector,
                [&] { inspector->setProperty("stats", QVariant::fromValue(controller.stats())); });
        // The agent is assigned to the controller's field before load, since this load takes only
        // the request.
        controller.userAgent = userAgent;
        controller.load(request(media.longTs()));

        // libVLC reports the resolution later than GStreamer, so this check waits up to 15 s.
        QTRY_COMPARE_WITH_TIMEOUT(rowValue(facts->videoRows(), QStringLiteral("Resolución")), QStringLiteral("1280×720"), 15000);
        QCOMPARE(rowValue(facts->signalRows(), QStringLiteral("Motor")), QStringLiteral("VLC"));
        QCOMPARE(rowValue(facts->connectionRows(), QStringLiteral("Servidor")), QStringLiteral("127.0.0.1"));
        QTRY_VERIFY_WITH_TIMEOUT(frames > 10, 5000);
        controller.stop();
    }

    // The failure view gets its failure only through this forwarding, which copies the value and
    // only when one is present. Loading a path the server does not have must end in a failure
    // within 15 s. The view model's headline must match the controller's and not be empty, and the
    // built report must carry the 404 status.
    void failureViewShowsARealNotFound()
    {
        auto panels = makePanels();
        QVERIFY(panels);
        QObject *view = panels->property("failureView").value<QObject *>();
        auto *facts = view->property("viewModel").value<FailureViewModel *>();
        QVERIFY(facts);

        PlayerController controller;
        connect(&controller, &PlayerController::failureChanged, view, [&] {
            if (controller.failure())
                view->setProperty("failure", QVariant::fromValue(*controller.failure()));
        });
        controller.load(request(media.url(QStringLiteral("/media/missing.mp4"))), userAgent);
        QTRY_VERIFY_WITH_TIMEOUT(controller.failure().has_value(), 15000);
        QCOMPARE(facts->headline(), controller.failure()->headline);
        QVERIFY(!facts->headline().isEmpty());
        const QString report = FailureViewModel::report(facts->failure());
        QVERIFY2(report.contains(QStringLiteral("404")), qPrintable(report));
    }
};

// QTEST_MAIN creates the application and runs each private slot in order.
QTEST_MAIN(PlayerPanelsEndToEndTest)

#include "tst_playerpanelsendtoend.moc"
