#pragma once

#include "model/SignalQuality.h"
#include "model/TechnicalLine.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <optional>

// Live statistics of the stream being played, as the engines measure them.
// A value type that QML carries from an engine to the panels that show it.
struct StreamStats {
    Q_GADGET
    Q_PROPERTY(double observedBitrate MEMBER observedBitrate)
    Q_PROPERTY(double bufferedSeconds MEMBER bufferedSeconds)
    Q_PROPERTY(bool bufferUnknown MEMBER bufferUnknown)
    Q_PROPERTY(double playbackRate MEMBER playbackRate)
    Q_PROPERTY(bool isAudioOnly MEMBER isAudioOnly)

public:
    double observedBitrate = 0;  // bits per second actually received
    double indicatedBitrate = 0; // bits per second the stream declares
    int stalls = 0;
    int droppedFrames = 0;
    double bufferedSeconds = 0;
    // The engine has not measured how far ahead it received: the buffer shows as "—", never as short.
    bool bufferUnknown = false;
    double startupSeconds = 0; // from the request to the first picture
    qint64 transferredBytes = 0;
    std::optional<QSizeF> resolution;
    double frameRate = 0;
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;
    int audioChannels = 0;
    double sampleRate = 0; // Hz
    bool isAudioOnly = false;
    std::optional<QString> serverAddress;
    SignalQuality quality = SignalQuality::unknown;
    double playbackRate = 0; // share of real time playback kept up with; 1 is perfectly smooth

    bool operator==(const StreamStats &) const = default;

    // "12.3 s", or "—" while the buffer is unknown.
    QString bufferText() const;
    // "1920×1080"; nothing without a picture size.
    std::optional<QString> resolutionText() const;
    // "5.2 Mb/s", "800 kb/s" or "—".
    QString bitrateText() const;
    // "1.50 GB", "12.3 MB" or "—".
    QString transferredText() const;
    // "4K", "1080p", "480p"…; nothing without a height.
    std::optional<QString> qualityLabel() const;

    // The rows of the statistics overlay.
    QList<TechnicalLine> nerdLines(const QString &engine, bool isLive, double position,
                                   const QString &variant) const;
};

Q_DECLARE_METATYPE(StreamStats)
