#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Small media files made with ffmpeg into a temporary folder, each made once on first use.
// Every clip is 640x360 at 25 fps with a 1 kHz tone, 5 s long unless said otherwise.
class MediaFixtures
{
public:
    MediaFixtures();

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }

    QString mp4();            // H.264 + AAC, faststart
    QString ts();             // the same, remuxed to MPEG-TS
    QString hlsVod();         // folder "hls/" with index.m3u8 and 1 s segments
    QString hlsMaster();      // folder "master/" with master.m3u8 and three variants (v0, v1, v2)
    QString multiTrack();     // MP4 with two audio tracks (eng, deu) and a mov_text subtitle (eng)
    QString audioOnly();      // AAC in MP4, no picture
    // 90 s of 1280x720 at 25 fps, long enough for the statistics and the quality to settle.
    QString longMp4();        // H.264 + AAC, faststart
    QString longTs();         // the same, remuxed to MPEG-TS
    QString undecodableVideoMkv(); // Matroska with zlib video (GStreamer has no decoder for it) and AAC, 320x240

    // Runs ffmpeg with the arguments; empty when it succeeded, else its error output.
    static QString runFfmpeg(const QStringList &arguments, const QString &workingDirectory = {});

private:
    QString make(const QString &name, const QStringList &arguments);

    QTemporaryDir m_dir;
};
