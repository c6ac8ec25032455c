/*
 * Feeds a QVideoSink from the player of a PlayerController and keeps this item's entry in the
 * shared PictureInPicture registry in step. Each change of controller, sink or registration flag
 * runs attach, which does nothing until componentComplete, so values set while QML builds the item
 * are applied once. m_attachedPlayer and m_attachedSink record the pair actually connected, so
 * detach can undo it after the controller's player changes. m_registeredPlayer records what was
 * registered. The destructor unregisters first and then detaches.
 */
#include "app/player/VideoHost.h"

#include "playback/PictureInPicture.h"
#include "playback/PlayerController.h"

VideoHost::VideoHost(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Any change of the floating window's player may flip inPictureInPicture for this host, so the
    // signal is forwarded unconditionally.
    connect(&PictureInPicture::shared(), &PictureInPicture::activePlayerChanged, this, &VideoHost::inPictureInPictureChanged);
}

VideoHost::~VideoHost()
{
    PictureInPicture::shared().unregisterHost(this);
    detach();
}

QObject *VideoHost::controller() const
{
    return m_controller;
}

void VideoHost::setController(QObject *controller)
{
    auto *typed = qobject_cast<PlayerController *>(controller);
    // A non-PlayerController object casts to null, which clears the controller just as null does.
    if (typed == m_controller)
        return;
    m_controller = typed;
    attach();
    Q_EMIT controllerChanged();
    // inPictureInPicture depends on player(), so it is re-announced with the controller.
    Q_EMIT inPictureInPictureChanged();
}

PlayerBackend *VideoHost::player() const
{
    return m_controller ? m_controller->player() : nullptr;
}

void VideoHost::setVideoSink(QVideoSink *sink)
{
    if (sink == m_sink)
        return;
    m_sink = sink;
    attach();
    Q_EMIT videoSinkChanged();
}

void VideoHost::setFit(const QString &fit)
{
    // Unrecognised text becomes fit; setting the same fit twice emits once.
    const VideoFit value = videoFitFromRaw(fit).value_or(VideoFit::fit);
    if (value == m_fit)
        return;
    // Only the output's fill mode changes: the player and its registration stay.
    m_fit = value;
    Q_EMIT fitChanged();
}

int VideoHost::fillMode() const
{
    return fillModeFor(m_fit);
}

void VideoHost::setRegistersForPictureInPicture(bool registers)
{
    if (registers == m_registers)
        return;
    m_registers = registers;
    attach();
    Q_EMIT registersForPictureInPictureChanged();
}

bool VideoHost::inPictureInPicture() const
{
    return player() && PictureInPicture::shared().activePlayer() == player();
}

void VideoHost::togglePictureInPicture()
{
    if (PlayerBackend *current = player())
        PictureInPicture::shared().toggle(current);
}

void VideoHost::togglePlayback()
{
    PlayerBackend *current = player();
    if (!current)
        return;
    if (m_controller->isPlaying())
        current->pause();
    else
        current->play();
}

void VideoHost::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    attach();
}

void VideoHost::attach()
{
    if (!m_complete)
        return;
    PlayerBackend *current = player();
    // The comparison is against the recorded pair, and the old pair is removed before the new one
    // is added, so the previous player stops feeding the sink first.
    if (current != m_attachedPlayer || m_sink != m_attachedSink) {
        detach();
        if (current && m_sink) {
            current->addVideoSink(m_sink);
            m_attachedPlayer = current;
            m_attachedSink = m_sink;
        }
    }
    PictureInPicture &registry = PictureInPicture::shared();
    // Only a registering host registers; an unchanged target skips the registry calls.
    QObject *wanted = m_registers ? current : nullptr;
    if (wanted == m_registeredPlayer)
        return;
    registry.unregisterHost(this);
    m_registeredPlayer = wanted;
    if (wanted)
        registry.registerHost(this, wanted);
}

void VideoHost::detach()
{
    // The pointers are QPointers: if either object is gone, removal is skipped and both are still
    // cleared.
    if (m_attachedPlayer && m_attachedSink)
        m_attachedPlayer->removeVideoSink(m_attachedSink);
    m_attachedPlayer.clear();
    m_attachedSink.clear();
}

Qt::AspectRatioMode fillModeFor(VideoFit fit)
{
    switch (fit) {
    case VideoFit::fill:
        return Qt::KeepAspectRatioByExpanding;
    case VideoFit::stretch:
        return Qt::IgnoreAspectRatio;
    case VideoFit::fit:
        break;
    }
    // fit, and any value outside the enum, keep the aspect ratio.
    return Qt::KeepAspectRatio;
}
