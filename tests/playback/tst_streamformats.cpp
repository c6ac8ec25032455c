/*
 * Checks how GStreamer caps become StreamFormat values and how these feed the playback statistics.
 * StreamFormats::fromCaps reads the kind, a codec code, the picture size and frame rate, or the
 * channels and sample rate; it yields nothing for other media or null caps. StreamFormats::inspect
 * sums up a list of formats, whether a video stream exists and the presented size.
 * StreamFormats::apply merges that summary into StreamStats, where playing measurements win.
 * StreamSampling::apply merges periodic measurements, keeping earlier values for what is unknown
 * and deriving the buffered time from the position.
 */
#include "playback/StreamFormats.h"
#include "playback/StreamMeasurements.h"

#include <gst/gst.h>

#include <QTest>

namespace {

// gst_caps_from_string returns null for text it cannot parse, and that null goes on to fromCaps;
// the caps are released only when they exist.
std::optional<StreamFormat> formatOf(const char *capsText)
{
    GstCaps *caps = gst_caps_from_string(capsText);
    const std::optional<StreamFormat> format = StreamFormats::fromCaps(caps);
    if (caps)
        gst_caps_unref(caps);
    return format;
}

// Fills only the fields that inspect is expected to read.
StreamFormat video(const QString &code, int width, int height, double fps)
{
    StreamFormat format;
    format.kind = StreamFormat::Kind::video;
    format.codecCode = code;
    format.width = width;
    format.height = height;
    format.frameRate = fps;
    return format;
}

StreamFormat audio(const QString &code, int channels, int rate)
{
    StreamFormat format;
    format.kind = StreamFormat::Kind::audio;
    format.codecCode = code;
    format.channels = channels;
    format.sampleRate = rate;
    return format;
}

} // namespace

class StreamFormatsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // GStreamer must be initialised before any caps string is parsed.
    void initTestCase() { gst_init(nullptr, nullptr); }

    void namesCodecsFromCaps_data()
    {
        QTest::addColumn<QString>("caps");
        QTest::addColumn<QString>("code");

        // Each row expects a short codec code; extra fields such as stream-format or size must not
        // change it.
        QTest::newRow("h264") << "video/x-h264, stream-format=avc, width=640, height=360"
                              << "avc1";
        QTest::newRow("h265") << "video/x-h265"
                              << "hvc1";
        QTest::newRow("vp9") << "video/x-vp9"
                             << "vp09";
        QTest::newRow("av1") << "video/x-av1"
                             << "av01";
        // For video/mpeg the mpegversion field picks the code.
        QTest::newRow("mpeg-2 video") << "video/mpeg, mpegversion=2"
                                      << "mp2v";
        QTest::newRow("mpeg-4 visual") << "video/mpeg, mpegversion=4"
                                       << "mp4v";
        QTest::newRow("aac") << "audio/mpeg, mpegversion=4, rate=48000, channels=2"
                             << "mp4a";
        // audio/mpeg versions 2 and 4 both count as AAC, while version 1 is told apart by its
        // layer field.
        QTest::newRow("aac in mpeg-2") << "audio/mpeg, mpegversion=2"
                                       << "mp4a";
        QTest::newRow("mp3") << "audio/mpeg, mpegversion=1, layer=3"
                             << "mp3";
        QTest::newRow("mp2") << "audio/mpeg, mpegversion=1, layer=2"
                             << "mp2";
        QTest::newRow("ac-3") << "audio/x-ac3"
                              << "ac-3";
        QTest::newRow("e-ac-3") << "audio/x-eac3"
                                << "ec-3";
        QTest::newRow("opus") << "audio/x-opus"
                              << "opus";
        // An unknown type is still accepted, with the name after video/x- as its code.
        QTest::newRow("unknown video") << "video/x-dirac"
                                       << "dirac";
    }

    void namesCodecsFromCaps()
    {
        QFETCH(QString, caps);
        QFETCH(QString, code);
        const std::optional<StreamFormat> format = formatOf(caps.toUtf8().constData());
        QVERIFY(format);
        QCOMPARE(format->codecCode, code);
    }

    void readsPictureAndSoundFields()
    {
        const std::optional<StreamFormat> picture
            = formatOf("video/x-h264, width=(int)1280, height=(int)720, framerate=(fraction)30000/1001");
        QVERIFY(picture);
        QCOMPARE(picture->kind, StreamFormat::Kind::video);
        QCOMPARE(picture->width, 1280);
        QCOMPARE(picture->height, 720);
        // 30000/1001 ≈ 29.97, compared within 0.01.
        QVERIFY(qAbs(picture->frameRate - 29.97) < 0.01);

        const std::optional<StreamFormat> variable = formatOf("video/x-h264, framerate=(fraction)0/1");
        // A 0/1 frame rate, which means a variable rate, is kept as 0.0.
        QCOMPARE(variable->frameRate, 0.0);

        const std::optional<StreamFormat> sound = formatOf("audio/mpeg, mpegversion=(int)4, rate=(int)44100, channels=(int)6");
        QVERIFY(sound);
        QCOMPARE(sound->kind, StreamFormat::Kind::audio);
        QCOMPARE(sound->channels, 6);
        QCOMPARE(sound->sampleRate, 44100);

        // Media that is neither audio nor video gives no format.
        QVERIFY(!formatOf("text/x-raw, format=utf8"));
        QVERIFY(!StreamFormats::fromCaps(nullptr));
    }

    void inspectionNamesCodecsWithTheCodecTable()
    {
        // With two video formats the first one listed supplies the codec and natural size
        // (1920×1080), and codes become display names through the codec table.
        const StreamFormats::Inspection inspection = StreamFormats::inspect(
            { audio("mp4a", 2, 48000), video("hvc1", 1920, 1080, 25), video("avc1", 640, 360, 25) }, true, QSize());
        QCOMPARE(inspection.videoCodec, QStringLiteral("H.265 / HEVC"));
        QCOMPARE(inspection.audioCodec, QStringLiteral("AAC"));
        QCOMPARE(inspection.audioChannels, 2);
        QCOMPARE(inspection.sampleRate, 48000);
        QCOMPARE(inspection.frameRate, 25.0);
        QCOMPARE(inspection.naturalSize, QSizeF(1920, 1080));
        QVERIFY(!inspection.isAudioOnly);
    }

    void audioWithoutPictureIsAudioOnly_data()
    {
        QTest::addColumn<bool>("withAudio");
        QTest::addColumn<bool>("videoStream");
        QTest::addColumn<QSize>("presentation");
        QTest::addColumn<bool>("audioOnly");

        // Audio-only needs an audio format, no video stream and an empty or zero presented size;
        // with no formats at all it is false.
        QTest::newRow("radio") << true << false << QSize() << true;
        QTest::newRow("radio with a zero size") << true << false << QSize(0, 0) << true;
        QTest::newRow("a video stream not decoded yet") << true << true << QSize() << false;
        QTest::newRow("a picture shown") << true << false << QSize(640, 360) << false;
        QTest::newRow("nothing at all") << false << false << QSize() << false;
    }

    void audioWithoutPictureIsAudioOnly()
    {
        QFETCH(bool, withAudio);
        QFETCH(bool, videoStream);
        QFETCH(QSize, presentation);
        QFETCH(bool, audioOnly);
        QList<StreamFormat> formats;
        if (withAudio)
            formats.append(audio("mp4a", 2, 44100));
        QCOMPARE(StreamFormats::inspect(formats, videoStream, presentation).isAudioOnly, audioOnly);
    }

    // Measured frame rate and resolution are kept over the inspection's; the codec name still
    // fills in, and no audioCodec is set because the inspection has none.
    void playingMeasurementsTakePrecedence()
    {
        StreamStats stats;
        stats.frameRate = 50;
        stats.resolution = QSizeF(1280, 720);
        StreamFormats::Inspection inspection;
        inspection.frameRate = 25;
        inspection.naturalSize = QSizeF(640, 360);
        inspection.audioChannels = 0;
        inspection.videoCodec = QStringLiteral("H.264 / AVC");
        StreamFormats::apply(stats, inspection);
        QCOMPARE(stats.frameRate, 50.0);
        QCOMPARE(stats.resolution, QSizeF(1280, 720));
        QCOMPARE(stats.videoCodec, QStringLiteral("H.264 / AVC"));
        QVERIFY(!stats.audioCodec);

        StreamStats fresh;
        // Fresh stats have no measurements, so the inspection's 25 fps and 640×360 are used.
        StreamFormats::apply(fresh, inspection);
        QCOMPARE(fresh.frameRate, 25.0);
        QCOMPARE(fresh.resolution, QSizeF(640, 360));
    }

    void samplesKeepEarlierValuesForWhatIsUnknown()
    {
        StreamStats stats;
        stats.observedBitrate = 2e6;
        stats.droppedFrames = 4;
        stats.transferredBytes = 1000;
        StreamMeasurements measured;
        measured.indicatedBitrate = 3e6;
        // By the checks below, a measured dropped count of 0 leaves the earlier 4 in place.
        measured.droppedFrames = 0;
        measured.receivedUntil = 12.5;
        // bufferedSeconds is receivedUntil minus the position: 12.5 − 10 = 2.5.
        StreamSampling::apply(stats, measured, 10);
        QCOMPARE(stats.observedBitrate, 2e6);
        QCOMPARE(stats.indicatedBitrate, 3e6);
        QCOMPARE(stats.droppedFrames, 4);
        QCOMPARE(stats.transferredBytes, 1000);
        QCOMPARE(stats.bufferedSeconds, 2.5);

        // The buffer is always written: nothing received, or received behind the position, is 0.
        StreamSampling::apply(stats, StreamMeasurements(), 10);
        QCOMPARE(stats.bufferedSeconds, 0.0);
        // Received data ending at 8, behind the position 10, gives 0 and not −2.
        measured.receivedUntil = 8;
        StreamSampling::apply(stats, measured, 10);
        QCOMPARE(stats.bufferedSeconds, 0.0);
    }
};

QTEST_GUILESS_MAIN(StreamFormatsTest)
#include "tst_streamformats.moc"
