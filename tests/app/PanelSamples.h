/*
 * Turns plain maps from QML tests into the playback statistics and failure values the player
 * panels show, and serves a slow local stream for measurements that need time. Keys missing from a
 * map read as zero, false or empty through QVariant's conversions, except the codecs, the server
 * address and the resolution, which are set only when their key is present. The local server is
 * started by the first request for the slow stream and kept for the object's life.
 */
#pragma once

#include "model/PlaybackFailure.h"
#include "model/StreamStats.h"
#include "TestServer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>
#include <QVariantMap>

// Statistics samples and failures built from plain maps, for the player panels' QML tests, and
// the clipboard's text. Registered only by the test runner, as the singleton PanelSamples.
class PanelSamples : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Each numeric field reads its own key, so a map holding only "stalls": 2 gives a sample with
    // two stalls and every other number read as zero.
    Q_INVOKABLE QVariant stats(const QVariantMap &f) const
    {
        StreamStats s;
        s.observedBitrate = f.value(QStringLiteral("observedBitrate")).toDouble();
        s.indicatedBitrate = f.value(QStringLiteral("indicatedBitrate")).toDouble();
        s.stalls = f.value(QStringLiteral("stalls")).toInt();
        s.droppedFrames = f.value(QStringLiteral("droppedFrames")).toInt();
        s.bufferedSeconds = f.value(QStringLiteral("bufferedSeconds")).toDouble();
        s.bufferUnknown = f.value(QStringLiteral("bufferUnknown")).toBool();
        s.startupSeconds = f.value(QStringLiteral("startupSeconds")).toDouble();
        s.transferredBytes = f.value(QStringLiteral("transferredBytes")).toLongLong();
        // Only "width" decides whether the resolution is set; a missing "height" then reads as
        // zero, so width 1280 alone makes 1280×0.
        if (f.contains(QStringLiteral("width")))
            s.resolution = QSizeF(f.value(QStringLiteral("width")).toDouble(), f.value(QStringLiteral("height")).toDouble());
        s.frameRate = f.value(QStringLiteral("frameRate")).toDouble();
        if (f.contains(QStringLiteral("videoCodec")))
            s.videoCodec = f.value(QStringLiteral("videoCodec")).toString();
        if (f.contains(QStringLiteral("audioCodec")))
            s.audioCodec = f.value(QStringLiteral("audioCodec")).toString();
        s.audioChannels = f.value(QStringLiteral("audioChannels")).toInt();
        s.sampleRate = f.value(QStringLiteral("sampleRate")).toDouble();
        s.isAudioOnly = f.value(QStringLiteral("isAudioOnly")).toBool();
        if (f.contains(QStringLiteral("serverAddress")))
            s.serverAddress = f.value(QStringLiteral("serverAddress")).toString();
        // A raw quality that signalQualityFromRaw does not recognise falls back to unknown instead
        // of failing.
        s.quality = signalQualityFromRaw(f.value(QStringLiteral("quality")).toInt()).value_or(SignalQuality::unknown);
        s.playbackRate = f.value(QStringLiteral("playbackRate")).toDouble();
        return QVariant::fromValue(s);
    }

    Q_INVOKABLE QVariant failure(const QVariantMap &f) const
    {
        PlaybackFailure failure;
        failure.headline = f.value(QStringLiteral("headline")).toString();
        failure.summary = f.value(QStringLiteral("summary")).toString();
        failure.suggestions = f.value(QStringLiteral("suggestions")).toStringList();
        // Every technical value is turned into text, so a number 42 in the map is stored as "42".
        const QVariantMap technical = f.value(QStringLiteral("technical")).toMap();
        for (auto it = technical.cbegin(); it != technical.cend(); ++it)
            failure.technical.insert(it.key(), it.value().toString());
        failure.canSwitchFormat = f.value(QStringLiteral("canSwitchFormat")).toBool();
        return QVariant::fromValue(failure);
    }

    // A stream served slowly (200 kB/s) by a local server, for measurements that take a while.
    Q_INVOKABLE QUrl slowStreamUrl()
    {
        // Only the first call starts the server and sets the route; later calls reuse both. The
        // 4,000,000-byte body at 200,000 bytes per second takes 20 s to send in full, and range
        // requests are accepted.
        if (!m_server.isListening()) {
            m_server.start();
            TestResponse response;
            response.contentType = "video/mp4";
            response.body = QByteArray(4'000'000, 'v');
            response.bytesPerSecond = 200'000;
            response.acceptRanges = true;
            m_server.route(QStringLiteral("/slow.mp4"), response);
        }
        return m_server.url(QStringLiteral("/slow.mp4"));
    }

    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE void setClipboardText(const QString &text) const { QGuiApplication::clipboard()->setText(text); }

private:
    TestServer m_server;
};
