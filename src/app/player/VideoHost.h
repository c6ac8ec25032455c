#pragma once

#include "model/VideoFit.h"
#include "playback/PlayerController.h"

#include <QPointer>
#include <QQuickItem>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

// Where the platform player's picture enters the QML scene: it feeds a VideoOutput's sink
// from the player of a PlayerController, maps the picture fit onto the output's fill mode and,
// when asked, registers itself for picture-in-picture while it is in the scene.
class VideoHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QString fit READ fit WRITE setFit NOTIFY fitChanged)
    Q_PROPERTY(int fillMode READ fillMode NOTIFY fitChanged)
    Q_PROPERTY(bool registersForPictureInPicture READ registersForPictureInPicture WRITE setRegistersForPictureInPicture NOTIFY
            registersForPictureInPictureChanged)
    Q_PROPERTY(bool inPictureInPicture READ inPictureInPicture NOTIFY inPictureInPictureChanged)

public:
    explicit VideoHost(QQuickItem *parent = nullptr);
    ~VideoHost() override;

    QObject *controller() const;
    void setController(QObject *controller);
    PlayerController *playerController() const { return m_controller; }
    PlayerBackend *player() const;

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);

    // The raw value of a VideoFit ("fit", "fill", "stretch"); another text counts as "fit".
    QString fit() const { return videoFitRaw(m_fit); }
    void setFit(const QString &fit);
    // VideoOutput's fill mode for the fit.
    int fillMode() const;

    bool registersForPictureInPicture() const { return m_registers; }
    void setRegistersForPictureInPicture(bool registers);
    // This host's player is the one in the floating window.
    bool inPictureInPicture() const;

    // Opens or closes the floating window of this host's player.
    Q_INVOKABLE void togglePictureInPicture();
    // Plays or pauses the player (the hosts with their own controls).
    Q_INVOKABLE void togglePlayback();

Q_SIGNALS:
    void controllerChanged();
    void videoSinkChanged();
    void fitChanged();
    void registersForPictureInPictureChanged();
    void inPictureInPictureChanged();

protected:
    void componentComplete() override;

private:
    void attach();
    void detach();

    QPointer<PlayerController> m_controller;
    QPointer<QVideoSink> m_sink;
    QPointer<PlayerBackend> m_attachedPlayer; // the player m_attachedSink was given to
    QPointer<QVideoSink> m_attachedSink;
    QObject *m_registeredPlayer = nullptr; // identity only
    VideoFit m_fit = VideoFit::fit;
    bool m_registers = false;
    bool m_complete = false;
};

// The VideoOutput fill mode (Qt::AspectRatioMode) that shows a picture with the fit.
Qt::AspectRatioMode fillModeFor(VideoFit fit);
