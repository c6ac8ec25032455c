#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVideoFrame>
#include <QVideoSink>

#include <functional>
#include <memory>

class VLCFrameExchange;
class VLCPiPWindowController;
class VLCPuente;

// What libVLC draws into: its pictures reach the surface through the memory output and go on to the video
// sink a view shows. The surface is the piece that moves: a container lays it out by its frame, and the mini
// player can lift it into a container of its own and give it back.
class VLCVideoSurface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QObject *holder READ holder NOTIFY holderChanged)
    Q_PROPERTY(QString salidaDeVideo READ salidaDeVideo NOTIFY salidaDeVideoChanged)
public:
    explicit VLCVideoSurface(VLCPuente *puente, QObject *parent = nullptr);
    ~VLCVideoSurface() override;

    VLCPuente *puente() const { return m_puente; }
    const std::shared_ptr<VLCFrameExchange> &frames() const { return m_frames; }

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);

    // The rectangle the surface takes inside the container that holds it; 640x360 until laid out.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);

    // The container the surface sits in now.
    QObject *holder() const { return m_holder; }
    void setHolder(QObject *holder);

    // Shows the last picture again at once, for a sink that has just been attached or moved.
    void forzarAjuste();

    // The video output libVLC draws with: "memoria" once its memory output has a format, else "—".
    QString salidaDeVideo() const;

    // Pictures handed to the sink since the surface was made.
    quint64 presentedFrames() const { return m_presented; }
    QSize lastPictureSize() const { return m_lastFrame.size(); }

Q_SIGNALS:
    void videoSinkChanged();
    void frameChanged();
    void holderChanged();
    void salidaDeVideoChanged();
    void framePresented();

private:
    friend class VLCFrameExchange;
    void present(const QVideoFrame &frame);

    VLCPuente *m_puente;
    std::shared_ptr<VLCFrameExchange> m_frames;
    QPointer<QVideoSink> m_sink;
    QPointer<QObject> m_holder;
    QRectF m_frame { 0, 0, 640, 360 };
    QVideoFrame m_lastFrame;
    quint64 m_presented = 0;
};

// The class of every surface the program makes: it also answers libVLC's picture-in-picture requests.
class VLCPiPSurface final : public VLCVideoSurface
{
    Q_OBJECT
public:
    using VLCVideoSurface::VLCVideoSurface;

    // The media controller a picture-in-picture window asks for.
    VLCPuente *mediaController() const { return puente(); }
    // What a picture-in-picture window calls once it is ready (or with none).
    std::function<void(VLCPiPWindowController *)> pictureInPictureReadyHandler() const;
};
