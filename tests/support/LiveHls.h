#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

class TestServer;

// A live HLS stand-in for playback tests: a media playlist without an end tag whose window of
// 2-second segments slides forward with the wall clock, looping over generated segments (a
// discontinuity marks each loop). The window is well above 30 s, so an engine reports a live
// seekable range. Served at "/live/index.m3u8" once installed on a server.
class LiveHls
{
public:
    static constexpr int segmentSeconds = 2;
    static constexpr int windowSegments = 24; // 48 s

    LiveHls();

    // False when ffmpeg could not make the segments.
    bool isValid() const { return m_segments > 0; }
    int segmentCount() const { return m_segments; }
    // Routes "/live/*" on the server.
    void install(TestServer &server);
    // The playlist as it reads now.
    QByteArray playlist() const;

private:
    QTemporaryDir m_dir;
    int m_segments = 0;
    QElapsedTimer m_clock;
};
