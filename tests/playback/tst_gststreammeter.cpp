/*
 * Plays real media through a bare playbin3 and checks what GstStreamMeter reports from it. Each
 * test builds a MeteredPipeline, which hands the pipeline and its video sink to the meter and then
 * polls the bus on a timer, so every message reaches the meter's handleMessage while the test
 * waits in QTRY loops. A local TestServer serves a progressive MP4 and an HLS master playlist,
 * both set up once in initTestCase; a path that is never served gives the failing case. Tests read
 * results through sample() and formats() once playback has passed a position or an error has
 * arrived.
 */
#include "playback/GstStreamMeter.h"

#include "MediaFixtures.h"
#include "TestServer.h"

#include <gst/gst.h>

#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A bare playbin3 with silent sinks and a meter, its bus read on the test's thread.
class MeteredPipeline
{
public:
    // `slowPicture` holds every frame 60 ms before a 25 fps sink, so that it has to drop frames.
    explicit MeteredPipeline(const QUrl &url, bool slowPicture = false)
    {
        m_pipeline = gst_element_factory_make("playbin3", nullptr);
        // With slowPicture the sink is a bin whose identity sleeps 60000 µs per buffer. That is
        // longer than the 40 ms a frame lasts at 25 fps, so the sink falls behind the clock. TRUE
        // ghosts the bin's unlinked pads, and sync and qos are set in the description, which is
        // why only the plain fakesink gets them set below.
        GstElement *videoSink = slowPicture
            ? gst_parse_bin_from_description("identity sleep-time=60000 ! fakesink sync=true qos=true", TRUE, nullptr)
            : gst_element_factory_make("fakesink", nullptr);
        if (!slowPicture)
            g_object_set(videoSink, "sync", TRUE, "qos", TRUE, nullptr);
        GstElement *audioSink = gst_element_factory_make("fakesink", nullptr);
        // The audio sink also syncs to the clock, so playback runs at real speed and position()
        // advances with wall time.
        g_object_set(audioSink, "sync", TRUE, nullptr);
        g_object_set(m_pipeline, "uri", url.toEncoded().constData(), "video-sink", videoSink, "audio-sink", audioSink, nullptr);
        // The meter receives the same video sink that playbin3 renders into.
        meter = std::make_unique<GstStreamMeter>(m_pipeline, videoSink);
        m_bus = gst_element_get_bus(m_pipeline);
        // The bus is drained on the test's own thread every 20 ms, so QTRY loops that spin the
        // event loop also feed the meter. The ended and failed flags are set before the meter sees
        // each message.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            while (GstMessage *message = gst_bus_pop(m_bus)) {
                if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS)
                    ended = true;
                if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
                    failed = true;
                meter->handleMessage(message);
                // gst_bus_pop hands over a reference, which is released here after the meter has
                // handled the message.
                gst_message_unref(message);
            }
        });
        m_poll.start(20);
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }

    ~MeteredPipeline()
    {
        // The timer stops first, so its handler never calls into the meter after reset() destroys
        // it.
        m_poll.stop();
        meter.reset();
        // Only paused, never torn down: playbin3 1.22 crashes now and then when an HTTP source that
        // parses its streams is set to NULL. The player turns that parsing off; this pipeline keeps
        // it on because the measurements under test come from it. The test process ends soon after.
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
        // Balances the reference taken by gst_element_get_bus.
        gst_object_unref(m_bus);
    }

    double position() const
    {
        gint64 position = 0;
        // The position comes in nanoseconds; for example, 1600000000 / GST_SECOND gives 1.6 s. A
        // failed query reads as 0.
        return gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position) ? double(position) / GST_SECOND : 0;
    }

    std::unique_ptr<GstStreamMeter> meter;
    bool ended = false;
    bool failed = false;

private:
    GstElement *m_pipeline = nullptr;
    GstBus *m_bus = nullptr;
    QTimer m_poll;
};

} // namespace

class GstStreamMeterTest : public QObject
{
    Q_OBJECT

    MediaFixtures m_media;
    TestServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
        // The server and both fixtures must be in place before any test builds a pipeline. /master
        // serves the playlist's whole directory, so variant playlists and segments resolve
        // relative to it.
        QVERIFY(m_server.start());
        QVERIFY(!m_media.mp4().isEmpty());
        QVERIFY(!m_media.hlsMaster().isEmpty());
        m_server.serveFile(QStringLiteral("/clip.mp4"), m_media.mp4(), "video/mp4");
        m_server.serveDirectory(QStringLiteral("/master"), QFileInfo(m_media.hlsMaster()).absolutePath());
    }

    void measuresAProgressiveFile()
    {
        MeteredPipeline pipeline(m_server.url(QStringLiteral("/clip.mp4")));
        // Waiting past 1.5 s of playback gives the meter time to see downloads, tags and frames
        // before sampling.
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.position() > 1.5, 10000);
        QVERIFY(!pipeline.failed);
        const StreamMeasurements measured = pipeline.meter->sample();

        // By this point the whole file is expected to have been downloaded, so the transferred
        // bytes equal its size on disk.
        QCOMPARE(measured.transferredBytes.value_or(0), QFileInfo(m_media.mp4()).size());
        QVERIFY(measured.observedBitrate.value_or(0) > 0);
        QVERIFY(measured.indicatedBitrate.value_or(0) > 0); // the parsers' bit-rate tags
        // The whole file has arrived: its media reaches the end of the clip.
        QVERIFY(measured.receivedUntil.value_or(0) > 4.5);
        QVERIFY(measured.startupSeconds.value_or(0) > 0);
        QCOMPARE(measured.frameRate.value_or(0), 25.0);
        QVERIFY(measured.progressive);

        const QList<StreamFormat> formats = pipeline.meter->formats();
        // Two formats, one video and one audio stream, inspected below as H.264 and AAC.
        QCOMPARE(formats.size(), 2);
        const StreamFormats::Inspection inspection = StreamFormats::inspect(formats, true, QSize(640, 360));
        QCOMPARE(inspection.videoCodec, QStringLiteral("H.264 / AVC"));
        QCOMPARE(inspection.audioCodec, QStringLiteral("AAC"));
        QCOMPARE(inspection.sampleRate, 48000);
        QCOMPARE(inspection.audioChannels, 1);
        QCOMPARE(inspection.naturalSize, QSizeF(640, 360));
        QCOMPARE(inspection.frameRate, 25.0);
    }

    void measuresAnAdaptiveStream()
    {
        MeteredPipeline pipeline(m_server.url(QStringLiteral("/master/master.m3u8")));
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.position() > 1.5, 10000);
        QVERIFY(!pipeline.failed);
        const StreamMeasurements measured = pipeline.meter->sample();
        // The variant playing declares its bandwidth in the master playlist.
        const QByteArray master = [&] {
            QFile file(m_media.hlsMaster());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(measured.indicatedBitrate);
        // The indicated rate is truncated to an integer and must appear as a BANDWIDTH attribute;
        // on failure the playlist text is printed.
        QVERIFY2(master.contains("BANDWIDTH=" + QByteArray::number(qint64(*measured.indicatedBitrate))), master.constData());
        // Playlists and segments both count.
        QVERIFY(measured.transferredBytes.value_or(0) > 50'000);
        // Received media runs ahead of the playhead, so something is buffered beyond it.
        QVERIFY(measured.receivedUntil.value_or(0) > pipeline.position());
        QVERIFY(!measured.progressive);
        QVERIFY(!pipeline.meter->formats().isEmpty());
    }

    void countsFramesDroppedOnThePicturePath()
    {
        MeteredPipeline pipeline(m_server.url(QStringLiteral("/clip.mp4")), true);
        // Dropped frames appear only once the sleeping identity has made the sink late. The sample
        // is then taken again to check that processed frames are counted too.
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.meter->sample().droppedFrames.value_or(0) > 0, 10000);
        const StreamMeasurements measured = pipeline.meter->sample();
        QVERIFY(measured.processedFrames.value_or(0) > 0);
    }

    void reportsNothingBeforeAnyData()
    {
        // /missing.mp4 is never served, so the pipeline errors before any media arrives and each
        // measurement checked here stays empty.
        MeteredPipeline pipeline(m_server.url(QStringLiteral("/missing.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.failed, 10000);
        const StreamMeasurements measured = pipeline.meter->sample();
        QVERIFY(!measured.observedBitrate);
        QVERIFY(!measured.indicatedBitrate);
        QVERIFY(!measured.receivedUntil);
        QVERIFY(!measured.startupSeconds);
        QVERIFY(!measured.droppedFrames);
        QVERIFY(!measured.frameRate);
        QVERIFY(pipeline.meter->formats().isEmpty());
    }
};

QTEST_GUILESS_MAIN(GstStreamMeterTest)
#include "tst_gststreammeter.moc"
