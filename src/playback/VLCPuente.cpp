/*
 * Stands between the media player and a picture-in-picture window. It records libVLC's reports in
 * plain fields, asks the window to refresh on state, length and error reports, and forwards play,
 * pause and seek to the player while it still exists. The window's start and stop reports are
 * moved to the application's thread before they change ventanaActiva and call
 * onPictureInPictureChange.
 */
#include "playback/VLCPuente.h"

#include "playback/VLCMediaPlayer.h"

#include <QCoreApplication>
#include <QMetaObject>

VLCPuente::VLCPuente(QObject *parent)
    : QObject(parent)
{ }

void VLCPuente::recibir(VLCPiPWindowController *controller)
{
    ventana = controller;
    // A new window, or none, counts as not shown until it reports that it has started.
    ventanaActiva = false;
    if (controller) {
        QPointer<VLCPuente> self(this);
        controller->setStateChangeEventHandler([self](bool started) {
            // Reports may come from any thread: the state is only touched on the bridge's own.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, started] {
                    // The bridge may be deleted before a queued report runs.
                    if (!self)
                        return;
                    self->ventanaActiva = started;
                    if (self->onPictureInPictureChange)
                        self->onPictureInPictureChange();
                },
                Qt::QueuedConnection);
        });
    }
    // Called whether or not a window was given, so listeners also hear when the window goes away.
    if (onPictureInPictureChange)
        onPictureInPictureChange();
}

void VLCPuente::invalidateWindow()
{
    if (ventana)
        ventana->invalidatePlaybackState();
}

void VLCPuente::stateChanged()
{
    invalidateWindow();
}

void VLCPuente::lengthChanged()
{
    invalidateWindow();
}

void VLCPuente::bufferingChanged(double fraction)
{
    // Only the flag changes here: buffering does not ask the window to refresh.
    isBuffering = fraction < 1.0;
}

void VLCPuente::errorEncountered()
{
    errorReported = true;
    invalidateWindow();
}

void VLCPuente::play()
{
    if (const auto strong = player.lock())
        strong->play();
}

void VLCPuente::pause()
{
    if (const auto strong = player.lock())
        strong->pause();
}

void VLCPuente::seekBy(qint64 offsetMs, const std::function<void()> &completion)
{
    if (const auto strong = player.lock()) {
        const std::optional<qint64> now = strong->time();
        // With the time unknown, the offset counts from 0. With a time of 3000 ms and an offset of
        // -5000, the target of -2000 becomes 0.
        qint64 target = now ? *now + offsetMs : offsetMs;
        if (target < 1)
            target = 0;
        strong->setTime(target);
    }
    // Runs even without a player, so the caller always gets its answer.
    if (completion)
        completion();
}

qint64 VLCPuente::mediaLength() const
{
    const auto strong = player.lock();
    if (!strong || !strong->hasMedia())
        return 0;
    return strong->length().value_or(0);
}

qint64 VLCPuente::mediaTime() const
{
    const auto strong = player.lock();
    return strong ? strong->time().value_or(0) : 0;
}

bool VLCPuente::isMediaSeekable() const
{
    const auto strong = player.lock();
    return strong && strong->isSeekable();
}

bool VLCPuente::isMediaPlaying() const
{
    const auto strong = player.lock();
    return strong && strong->isPlaying();
}
