#pragma once

// Channels that really play for the multi-view's end-to-end tests: the fake panel's account on a
// local server, whose ".ts" channels serve the 90 s 720p clip and whose ".m3u8" channels serve the
// sliding live HLS stand-in, and an M3U list on the same server whose channels point at a ".ts"
// file, an ".m3u8" list and an address without an extension serving a Matroska file that
// GStreamer cannot decode. Also: where a slot's player, stage, controller and sink are found.

#include "QuickItemSearch.h"

#include "FakePanel.h"
#include "LiveHls.h"
#include "MediaFixtures.h"
#include "TestServer.h"

#include <QFile>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <memory>

class PanelChannels
{
public:
    bool start()
    {
        if (!m_media.isValid() || m_media.longTs().isEmpty() || m_media.undecodableVideoMkv().isEmpty() || !m_live.isValid())
            return false;
        if (!m_server.start() || !m_liveServer.start())
            return false;
        m_live.install(m_liveServer);
        FakePanelOptions options;
        options.liveChannels = 6;
        options.movies = 2;
        options.series = 1;
        options.categories = 1;
        options.mediaFolder = m_media.folder();
        m_panel = std::make_unique<FakePanel>(options);
        m_panel->install(m_server);
        // ".m3u8" channels get the live stand-in, its segments taken from the second server.
        const QUrl segments = m_liveServer.url(QStringLiteral("/live/"));
        const FakePanel *panel = m_panel.get();
        const LiveHls *live = &m_live;
        m_server.route(QStringLiteral("/live/*"), [panel, live, segments](const RecordedRequest &request) {
            if (request.path.endsWith(QLatin1String(".m3u8")))
                return liveList(*live, segments);
            return fileAnswer(panel->answer(request.path, request.query.toString(QUrl::FullyEncoded)));
        });
        m_server.route(QStringLiteral("/canales/live.m3u8"),
            [live, segments](const RecordedRequest &) { return liveList(*live, segments); });
        m_server.serveFile(QStringLiteral("/canales/long.ts"), m_media.longTs(), "video/mp2t");
        // No extension in the address; the server does not say what it is either.
        m_server.serveFile(QStringLiteral("/canales/sin-extension"), m_media.undecodableVideoMkv(), "application/octet-stream");
        m_server.route(QStringLiteral("/lista.m3u"), [this](const RecordedRequest &) { return TestResponse::text(m3uList()); });
        return true;
    }

    TestServer &server() { return m_server; }
    QString serverAddress() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.port()); }
    QString username() const { return m_panel->options().username; }
    QString password() const { return m_panel->options().password; }
    QUrl listAddress() const { return m_server.url(QStringLiteral("/lista.m3u")); }

    // Channels of the M3U list, in its order.
    enum ListChannel { listTs = 0, listHls = 1, listWithoutExtension = 2 };

    QByteArray m3uList() const
    {
        const auto entry = [this](const char *name, const QString &path) {
            return QByteArray("#EXTINF:-1 group-title=\"Pruebas\",") + name + '\n' + m_server.url(path).toString().toUtf8() + '\n';
        };
        return "#EXTM3U\n" + entry("Canal TS", QStringLiteral("/canales/long.ts"))
            + entry("Canal HLS", QStringLiteral("/canales/live.m3u8"))
            + entry("Canal Matroska", QStringLiteral("/canales/sin-extension"));
    }

private:
    static TestResponse liveList(const LiveHls &live, const QUrl &segments)
    {
        QByteArray text;
        for (const QByteArray &line : live.playlist().split('\n')) {
            if (line.startsWith("seg"))
                text += segments.toString().toUtf8() + line + '\n';
            else if (!line.isEmpty())
                text += line + '\n';
        }
        TestResponse response;
        response.body = text;
        response.contentType = "application/vnd.apple.mpegurl";
        return response;
    }
    static TestResponse fileAnswer(const FakePanelAnswer &answer)
    {
        TestResponse response;
        response.status = answer.status;
        response.contentType = answer.contentType;
        response.body = answer.body;
        if (!answer.filePath.isEmpty()) {
            QFile file(answer.filePath);
            if (file.open(QIODevice::ReadOnly))
                response.body = file.readAll();
            response.acceptRanges = true;
        }
        return response;
    }

    MediaFixtures m_media;
    LiveHls m_live;
    TestServer m_server;
    TestServer m_liveServer;
    std::unique_ptr<FakePanel> m_panel;
};

// What a filled slot (or a player screen) holds, found from its item.
namespace SlotParts {

inline QQuickItem *stage(QQuickItem *host)
{
    return host ? host->property("stage").value<QQuickItem *>() : nullptr;
}
inline QObject *stageModel(QQuickItem *host)
{
    QQuickItem *shown = stage(host);
    return shown ? shown->property("model").value<QObject *>() : nullptr;
}
inline QObject *controller(QQuickItem *host)
{
    QObject *model = stageModel(host);
    return model ? model->property("controller").value<QObject *>() : nullptr;
}
inline QString engine(QQuickItem *host)
{
    QObject *chooser = host ? host->property("host").value<QObject *>() : nullptr;
    return chooser && chooser->property("chosen").toBool() ? chooser->property("engine").toString() : QString();
}
// The sink the stage's picture is drawn from, on either engine.
inline QVideoSink *sink(QQuickItem *host)
{
    QQuickItem *shown = stage(host);
    if (!shown)
        return nullptr;
    if (QQuickItem *surface = findItem(shown, QStringLiteral("stageSurface"))) {
        QObject *output = surface->property("output").value<QObject *>();
        return output ? output->property("videoSink").value<QVideoSink *>() : nullptr;
    }
    QQuickItem *layer = findItem(shown, QStringLiteral("stageLayer"));
    QObject *videoHost = layer ? layer->property("host").value<QObject *>() : nullptr;
    return videoHost ? videoHost->property("videoSink").value<QVideoSink *>() : nullptr;
}

} // namespace SlotParts

// Counts the valid frames that reach one sink from now on.
class SinkFrames : public QObject
{
public:
    explicit SinkFrames(QVideoSink *sink = nullptr) { watch(sink); }
    void watch(QVideoSink *sink)
    {
        disconnect(m_connection);
        m_sink = sink;
        frames = 0;
        if (sink)
            m_connection = connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
                if (frame.isValid())
                    ++frames;
            });
    }
    QVideoSink *sink() const { return m_sink; }
    int frames = 0;

private:
    QPointer<QVideoSink> m_sink;
    QMetaObject::Connection m_connection;
};

// The platform engine's loads, read from its log while this lives: how many times an address
// containing a text was loaded on GStreamer.
class PlatformLoads
{
public:
    PlatformLoads()
    {
        s_current = this;
        s_previous = qInstallMessageHandler(&PlatformLoads::handle);
    }
    ~PlatformLoads()
    {
        qInstallMessageHandler(s_previous);
        s_current = nullptr;
    }
    int of(const QString &part) const
    {
        QMutexLocker lock(&m_lock);
        return int(std::count_if(m_lines.cbegin(), m_lines.cend(), [&](const QString &line) { return line.contains(part); }));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && context.category && QByteArray(context.category) == "nabrio.playback" && message.startsWith(QLatin1String("loading "))) {
            QMutexLocker lock(&s_current->m_lock);
            s_current->m_lines.append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    mutable QMutex m_lock;
    QStringList m_lines;
    static inline PlatformLoads *s_current = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};
