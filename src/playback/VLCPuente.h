#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class VLCMediaPlayer;

// A picture-in-picture window that shows a libVLC player and asks the bridge for its media state.
class VLCPiPWindowController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks the window to read length, time and playing state again.
    virtual void invalidatePlaybackState() = 0;
    virtual void stopPictureInPicture() = 0;
    // The handler receives whether the window has started; the window may call it from any thread.
    virtual void setStateChangeEventHandler(std::function<void(bool started)> handler) = 0;
};

// Receives the media player's reports on the main thread (the player moves them there from libVLC's
// threads) and answers a picture-in-picture window's media-control requests. It holds the player weakly.
class VLCPuente : public QObject
{
    Q_OBJECT
public:
    explicit VLCPuente(QObject *parent = nullptr);

    std::weak_ptr<VLCMediaPlayer> player;
    QPointer<VLCPiPWindowController> ventana;
    bool ventanaActiva = false;
    bool isBuffering = false; // libVLC's last buffering report was below 100 %
    // libVLC reported an error for the current media. It is kept because the player's state goes on
    // from "error" to "ended" at once, which alone would read like a title that played to its end.
    bool errorReported = false;
    std::function<void()> onPictureInPictureChange;

    // The picture-in-picture window libVLC offers, or none.
    void recibir(VLCPiPWindowController *controller);

    // Reports of the current media, on the main thread.
    void stateChanged();
    void lengthChanged();
    void bufferingChanged(double fraction);
    void errorEncountered();

    // Picture-in-picture media control.
    void play();
    void pause();
    void seekBy(qint64 offsetMs, const std::function<void()> &completion = {});
    qint64 mediaLength() const;
    qint64 mediaTime() const;
    bool isMediaSeekable() const;
    bool isMediaPlaying() const;

private:
    void invalidateWindow();
};
