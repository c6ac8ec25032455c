/*
 * Builds test media by running ffmpeg into a temporary folder and caches each file by its name.
 * Most getters go through `make`, which returns an existing file or runs ffmpeg with the output
 * path appended. `ts`, `longTs` and `hlsVod` first obtain their MP4 source and remux it with
 * stream copy. `hlsMaster` and `multiTrack` prepare their own paths or inputs. A failure logs a
 * warning and returns an empty string.
 */
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

MediaFixtures::MediaFixtures() = default;

// Prepends options so stderr carries only errors and existing outputs are overwritten. Waits up to
// 120000 ms; a timeout or a process that never started returns "ffmpeg did not finish".
QString MediaFixtures::runFfmpeg(const QStringList &arguments, const QString &workingDirectory)
{
    QProcess ffmpeg;
    if (!workingDirectory.isEmpty())
        ffmpeg.setWorkingDirectory(workingDirectory);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")} + arguments);
    if (!ffmpeg.waitForFinished(120000))
        return QStringLiteral("ffmpeg did not finish");
    // A crash or a nonzero exit code returns the error output.
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return QString::fromLocal8Bit(ffmpeg.readAllStandardError());
    return {};
}

// An existing file is returned without running ffmpeg, so a later call with the same name but
// other arguments gets the first result.
QString MediaFixtures::make(const QString &name, const QStringList &arguments)
{
    const QString path = m_dir.filePath(name);
    if (QFileInfo::exists(path))
        return path;
    // Creates subfolders for names like "hls/index.m3u8" and runs ffmpeg inside them, so relative
    // segment names land beside the playlist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString error = runFfmpeg(arguments + QStringList{path}, QFileInfo(path).absolutePath());
    if (!error.isEmpty()) {
        qWarning("ffmpeg failed for %s: %s", qPrintable(name), qPrintable(error));
        return {};
    }
    return path;
}

namespace {
// Input 0 is the test picture and input 1 is a 1 kHz tone; `-t` caps the output at the given
// number of seconds.
QStringList testSource(int seconds, const QString &size = QStringLiteral("640x360"))
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=%1:rate=25").arg(size),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=1000:sample_rate=48000"),
            QStringLiteral("-t"), QString::number(seconds)};
}
// `-g 25` at 25 fps gives a keyframe every second, matching the 1 s segments of `hlsVod`.
const QStringList h264Aac = {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                             QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("25"),
                             QStringLiteral("-c:a"), QStringLiteral("aac")};
} // namespace

QString MediaFixtures::mp4()
{
    // `+faststart` moves the MP4 index to the front, so a player can start before the whole file
    // has arrived.
    return make(QStringLiteral("clip.mp4"), testSource(5) + h264Aac + QStringList{QStringLiteral("-movflags"), QStringLiteral("+faststart")});
}

QString MediaFixtures::longMp4()
{
    return make(QStringLiteral("long.mp4"), testSource(90, QStringLiteral("1280x720")) + h264Aac
                                               + QStringList{QStringLiteral("-movflags"), QStringLiteral("+faststart")});
}

QString MediaFixtures::longTs()
{
    // Remuxes the 90 s MP4 with `-c copy` into MPEG-TS without re-encoding; it is empty if the
    // source failed.
    const QString source = longMp4();
    if (source.isEmpty())
        return {};
    return make(QStringLiteral("long.ts"), {QStringLiteral("-i"), source, QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("mpegts")});
}

QString MediaFixtures::ts()
{
    const QString source = mp4();
    if (source.isEmpty())
        return {};
    return make(QStringLiteral("clip.ts"), {QStringLiteral("-i"), source, QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("mpegts")});
}

// Writes "hls/index.m3u8" with seg000.ts, seg001.ts and so on in the same folder. The playlist
// type vod adds an end tag.
QString MediaFixtures::hlsVod()
{
    const QString source = mp4();
    if (source.isEmpty())
        return {};
    return make(QStringLiteral("hls/index.m3u8"),
                {QStringLiteral("-i"), source, QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("hls"),
                 QStringLiteral("-hls_time"), QStringLiteral("1"), QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
                 QStringLiteral("-hls_segment_filename"), QStringLiteral("seg%03d.ts")});
}

// Does its own caching because the last argument is the variant pattern "v%v/index.m3u8", not the
// master path. The master is written by `-master_pl_name` into the working folder.
QString MediaFixtures::hlsMaster()
{
    const QString master = m_dir.filePath(QStringLiteral("master/master.m3u8"));
    if (QFileInfo::exists(master))
        return master;
    // Splits the picture into 640x360, 480x270 and 320x180 versions, each paired with the tone.
    // `-var_stream_map` groups v:i with a:i into variant i, written under v0/, v1/ and v2/ at
    // 900k, 500k and 250k.
    QDir().mkpath(QFileInfo(master).absolutePath());
    // Three renditions of one source, each its own media playlist, and a master that lists them.
    const QStringList args = testSource(5) + QStringList{
        QStringLiteral("-filter_complex"), QStringLiteral("[0:v]split=3[a][b][c];[b]scale=480:270[b2];[c]scale=320:180[c2]"),
        QStringLiteral("-map"), QStringLiteral("[a]"), QStringLiteral("-map"), QStringLiteral("1:a"),
        QStringLiteral("-map"), QStringLiteral("[b2]"), QStringLiteral("-map"), QStringLiteral("1:a"),
        QStringLiteral("-map"), QStringLiteral("[c2]"), QStringLiteral("-map"), QStringLiteral("1:a"),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("25"),
        QStringLiteral("-b:v:0"), QStringLiteral("900k"), QStringLiteral("-b:v:1"), QStringLiteral("500k"), QStringLiteral("-b:v:2"), QStringLiteral("250k"),
        QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("64k"),
        QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("1"),
        QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
        QStringLiteral("-master_pl_name"), QStringLiteral("master.m3u8"),
        QStringLiteral("-var_stream_map"), QStringLiteral("v:0,a:0 v:1,a:1 v:2,a:2"),
        QStringLiteral("-hls_segment_filename"), QStringLiteral("v%v/seg%03d.ts"),
        QStringLiteral("v%v/index.m3u8")};
    // The working folder is "master/", so master.m3u8 and the v%v folders both land there.
    const QString error = runFfmpeg(args, QFileInfo(master).absolutePath());
    if (!error.isEmpty()) {
        qWarning("ffmpeg failed for the HLS master: %s", qPrintable(error));
        return {};
    }
    return master;
}

QString MediaFixtures::multiTrack()
{
    // The subtitle source is written once, with two cues between 0.5 s and 4.5 s.
    const QString srt = m_dir.filePath(QStringLiteral("sub.srt"));
    if (!QFileInfo::exists(srt)) {
        QFile file(srt);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("1\n00:00:00,500 --> 00:00:02,000\nHello\n\n2\n00:00:02,500 --> 00:00:04,500\nWorld\n");
    }
    // Inputs are 0 picture, 1 a 1 kHz tone, 2 a 500 Hz tone and 3 the SRT. The maps give one
    // video, two audio and one subtitle stream, with mov_text as the MP4 subtitle codec and a
    // language tag on each.
    return make(QStringLiteral("multitrack.mp4"),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=640x360:rate=25"),
                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=1000:sample_rate=48000"),
                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=500:sample_rate=48000"),
                 QStringLiteral("-i"), srt, QStringLiteral("-t"), QStringLiteral("5"),
                 QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a"),
                 QStringLiteral("-map"), QStringLiteral("2:a"), QStringLiteral("-map"), QStringLiteral("3:s"),
                 QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                 QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("25"),
                 QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-c:s"), QStringLiteral("mov_text"),
                 QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
                 QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=deu"),
                 QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=eng"),
                 QStringLiteral("-movflags"), QStringLiteral("+faststart")});
}

QString MediaFixtures::audioOnly()
{
    // A single tone input with no picture stream, encoded as AAC in an .m4a file.
    return make(QStringLiteral("audio.m4a"),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=1000:sample_rate=48000"),
                 QStringLiteral("-t"), QStringLiteral("5"), QStringLiteral("-c:a"), QStringLiteral("aac")});
}

QString MediaFixtures::undecodableVideoMkv()
{
    // Encodes the picture with ffmpeg's zlib codec; `-f matroska` forces the container.
    return make(QStringLiteral("zlib.mkv"),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=25"),
                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=1000:sample_rate=48000"),
                 QStringLiteral("-t"), QStringLiteral("4"), QStringLiteral("-c:v"), QStringLiteral("zlib"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                 QStringLiteral("-f"), QStringLiteral("matroska")});
}
