/*
 * Checks that MediaFixtures can produce each test clip. One MediaFixtures member serves every test
 * slot. The short clips must exist and exceed 10000 bytes. The two long clips are checked with an
 * external prober for a 1280x720 first video stream and a duration within one second of 90. The
 * HLS outputs must contain a finished VOD playlist and a master playlist whose three variant
 * playlists exist beside it on disk.
 */
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class MediaFixturesTest : public QObject
{
    Q_OBJECT

    MediaFixtures m_media;

private Q_SLOTS:
    void makesEveryKindOfClip()
    {
        QVERIFY(m_media.isValid());
        // An empty path means that clip could not be made. The size floor rejects files that exist
        // but hold almost nothing.
        for (const QString &path : {m_media.mp4(), m_media.ts(), m_media.multiTrack(), m_media.audioOnly()}) {
            QVERIFY2(!path.isEmpty(), "ffmpeg could not make a clip");
            QVERIFY2(QFileInfo(path).size() > 10000, qPrintable(path));
        }
    }

    void makesTheLongClipAt720p()
    {
        for (const QString &path : {m_media.longMp4(), m_media.longTs()}) {
            QVERIFY2(!path.isEmpty(), "ffmpeg could not make the long clip");
            // The prober prints "key=value" lines without section wrappers, so plain substring
            // checks can find width, height and duration.
            QProcess probe;
            probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                                    QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                                    QStringLiteral("stream=width,height:format=duration"), QStringLiteral("-of"),
                                                    QStringLiteral("default=noprint_wrappers=1"), path});
            // If the prober cannot start or runs past 30 seconds, this returns false and the test
            // fails rather than parsing empty output.
            QVERIFY(probe.waitForFinished(30000));
            const QString out = QString::fromUtf8(probe.readAllStandardOutput());
            QVERIFY2(out.contains(QStringLiteral("width=1280")) && out.contains(QStringLiteral("height=720")), qPrintable(out));
            // Takes the text after the first "duration=" up to the end of that line;
            // "duration=90.023000" yields 90.023, which passes. Unparsable text gives 0 and fails.
            const QString duration = out.section(QStringLiteral("duration="), 1).section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(qAbs(duration.toDouble() - 90) < 1, qPrintable(out));
        }
    }

    void makesHlsPlaylists()
    {
        const QString vod = m_media.hlsVod();
        QVERIFY(!vod.isEmpty());
        QFile index(vod);
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QByteArray text = index.readAll();
        QVERIFY(text.contains("#EXT-X-ENDLIST"));
        QVERIFY(text.count("#EXTINF") >= 4);

        const QString master = m_media.hlsMaster();
        QVERIFY(!master.isEmpty());
        QFile masterFile(master);
        QVERIFY(masterFile.open(QIODevice::ReadOnly));
        const QByteArray masterText = masterFile.readAll();
        QCOMPARE(masterText.count("#EXT-X-STREAM-INF"), 3);
        // Variant paths are resolved against the master playlist's folder, matching the relative
        // entries in that playlist.
        for (const char *variant : {"v0/index.m3u8", "v1/index.m3u8", "v2/index.m3u8"})
            QVERIFY2(QFileInfo::exists(QFileInfo(master).absolutePath() + QLatin1Char('/') + QLatin1String(variant)), variant);
    }
};

QTEST_GUILESS_MAIN(MediaFixturesTest)
#include "tst_mediafixtures.moc"
