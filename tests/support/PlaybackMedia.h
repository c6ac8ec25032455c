#pragma once

#include "MediaFixtures.h"
#include "TestServer.h"

#include <QFileInfo>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

// The generated clips, served over HTTP by the local test server with Range support.
// Made once per test process; every clip is 5 s of 640x360 at 25 fps, except the 90 s 1280x720
// ones, made on first use.
class PlaybackMedia
{
public:
    static PlaybackMedia &shared()
    {
        static PlaybackMedia media;
        return media;
    }

    bool isValid() const { return m_valid; }
    TestServer &server() { return m_server; }
    QUrl url(const QString &path) const { return m_server.url(path); }

    QUrl mp4() const { return url(QStringLiteral("/media/clip.mp4")); }
    QUrl ts() const { return url(QStringLiteral("/media/clip.ts")); }
    QUrl hlsVod() const { return url(QStringLiteral("/media/hls/index.m3u8")); }
    QUrl hlsMaster() const { return url(QStringLiteral("/media/master/master.m3u8")); }
    QUrl multiTrack() const { return url(QStringLiteral("/media/multitrack.mp4")); }
    QUrl audioOnly() const { return url(QStringLiteral("/media/audio.m4a")); }
    // Empty when ffmpeg could not make them.
    QUrl longMp4() { return m_media.longMp4().isEmpty() ? QUrl() : url(QStringLiteral("/media/long.mp4")); }
    QUrl longTs() { return m_media.longTs().isEmpty() ? QUrl() : url(QStringLiteral("/media/long.ts")); }
    // Answers 403 unless the request carries this exact User-Agent.
    QUrl uaLocked() const { return url(QStringLiteral("/locked/hls/index.m3u8")); }
    static QByteArray lockedUserAgent() { return "VLC/3.0.20 LibVLC/3.0.20"; }

private:
    PlaybackMedia()
    {
        m_valid = m_media.isValid() && !m_media.mp4().isEmpty() && !m_media.ts().isEmpty() && !m_media.hlsVod().isEmpty()
            && !m_media.hlsMaster().isEmpty() && !m_media.multiTrack().isEmpty() && !m_media.audioOnly().isEmpty() && m_server.start();
        m_server.serveDirectory(QStringLiteral("/media"), m_media.folder());
        const QString folder = m_media.folder();
        m_server.route(QStringLiteral("/locked/*"), [folder](const RecordedRequest &request) {
            if (request.header("user-agent") != lockedUserAgent())
                return TestResponse::text("Forbidden", 403);
            QFile file(folder + request.path.mid(QStringLiteral("/locked").size()));
            if (!file.open(QIODevice::ReadOnly))
                return TestResponse::text("not found", 404);
            TestResponse response;
            response.body = file.readAll();
            response.contentType = TestServer::contentTypeFor(file.fileName());
            response.acceptRanges = true;
            return response;
        });
    }

    MediaFixtures m_media;
    TestServer m_server;
    bool m_valid = false;
};

// A QVideoSink that counts the frames it is given.
class FrameCounter : public QVideoSink
{
public:
    FrameCounter()
    {
        QObject::connect(this, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            if (frame.isValid()) {
                ++frames;
                lastSize = frame.size();
            }
        });
    }
    int frames = 0;
    QSize lastSize;
};
