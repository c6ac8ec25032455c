/*
 * Generates 60 s of 2 s HLS segments with ffmpeg into a temporary folder and starts a clock.
 * `playlist()` uses the elapsed time to build a sliding 24-segment window, numbering segments past
 * the last generated one. `install` routes the playlist and maps each requested segment number
 * back onto a generated file modulo the segment count.
 */
#include "LiveHls.h"

#include "MediaFixtures.h"
#include "TestServer.h"

#include <QDir>
#include <QFile>

// `-g 50` and `-keyint_min 50` at 25 fps place a keyframe every 2 s, and `-sc_threshold 0` stops
// extra scene-cut keyframes. Together they make every 2 s segment start on a keyframe.
LiveHls::LiveHls()
{
    // 60 s of a small test picture with a tone, cut into 2 s segments.
    const QString error = MediaFixtures::runFfmpeg(
        { QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=320x180:rate=25"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=44100"),
            QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
            QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("50"), QStringLiteral("-keyint_min"), QStringLiteral("50"),
            QStringLiteral("-sc_threshold"), QStringLiteral("0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"),
            QString::number(segmentSeconds), QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
            QStringLiteral("-hls_segment_filename"), QStringLiteral("seg%03d.ts"), QStringLiteral("source.m3u8") },
        m_dir.path());
    // On failure `m_segments` stays 0 and the clock is not started.
    if (!error.isEmpty()) {
        qWarning("ffmpeg failed for the live stand-in: %s", qPrintable(error));
        return;
    }
    // Counts the files ffmpeg wrote; 60 s cut into 2 s segments makes 30.
    m_segments = int(QDir(m_dir.path()).entryList({ QStringLiteral("seg*.ts") }, QDir::Files).size());
    m_clock.start();
}

QByteArray LiveHls::playlist() const
{
    // The newest segment advances one step per segment length; the window ends on it.
    const qint64 newest = windowSegments + m_clock.elapsed() / 1000 / segmentSeconds;
    // The window spans 24 numbers. At 0 s, newest is 24 and first is 1; after 5 s, 5000/1000/2 =
    // 2, so newest is 26 and first is 3.
    const qint64 first = newest - windowSegments + 1;
    // The discontinuity sequence counts the loops finished before the window starts; with 30
    // segments, a first of 31 gives 1.
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + QByteArray::number(segmentSeconds)
        + "\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) + "\n#EXT-X-DISCONTINUITY-SEQUENCE:"
        + QByteArray::number(first / m_segments) + "\n";
    for (qint64 sequence = first; sequence <= newest; ++sequence) {
        // A number that is a multiple of the count restarts the loop at seg000, so it needs a tag.
        // At the top of the window the discontinuity sequence already covers it.
        if (sequence % m_segments == 0 && sequence != first)
            text += "#EXT-X-DISCONTINUITY\n";
        text += "#EXTINF:" + QByteArray::number(segmentSeconds) + ".000,\n";
        // Names carry the unpadded absolute number, such as "seg45.ts"; the segment route maps it
        // back to a file.
        text += "seg" + QByteArray::number(sequence) + ".ts\n";
    }
    return text;
}

void LiveHls::install(TestServer &server)
{
    // The segment route captures copies of the folder and count, but the playlist route captures
    // `this`, so the LiveHls must outlive use of that route.
    const QString folder = m_dir.path();
    const int count = m_segments;
    server.route(QStringLiteral("/live/index.m3u8"), [this](const RecordedRequest &) {
        TestResponse response;
        response.body = playlist();
        response.contentType = "application/vnd.apple.mpegurl";
        return response;
    });
    server.route(QStringLiteral("/live/*"), [folder, count](const RecordedRequest &request) {
        const QString name = request.path.section(QLatin1Char('/'), -1);
        bool ok = false;
        // Strips "seg" and ".ts": "seg45.ts" gives "45".
        const qint64 sequence = name.mid(3, name.size() - 6).toLongLong(&ok);
        if (!ok || count <= 0 || !name.startsWith(QLatin1String("seg")) || !name.endsWith(QLatin1String(".ts")))
            return TestResponse::text("not found", 404);
        // For example, 45 % 30 = 15 becomes "seg015.ts", matching the three-digit padding of
        // ffmpeg's seg%03d.
        QFile file(QStringLiteral("%1/seg%2.ts").arg(folder).arg(sequence % count, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::ReadOnly))
            return TestResponse::text("not found", 404);
        TestResponse response;
        response.body = file.readAll();
        response.contentType = "video/mp2t";
        return response;
    });
}
