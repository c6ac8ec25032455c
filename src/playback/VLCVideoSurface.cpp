/*
 * Passes each picture that VLCFrameExchange delivers on to the current video sink, and keeps the
 * last one so that a sink attached later shows it at once. It also exposes its frame and holder
 * for the containers that lay it out. The exchange is shared and may outlive the surface, so the
 * surface registers itself on construction and unregisters when it is destroyed.
 */
#include "playback/VLCVideoSurface.h"

#include "playback/VLCFrameExchange.h"
#include "playback/VLCPuente.h"

VLCVideoSurface::VLCVideoSurface(VLCPuente *puente, QObject *parent)
    : QObject(parent)
    , m_puente(puente)
    , m_frames(std::make_shared<VLCFrameExchange>())
{
    m_frames->setReceiver(this);
}

VLCVideoSurface::~VLCVideoSurface()
{
    m_frames->setReceiver(nullptr);
}

void VLCVideoSurface::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    m_sink = sink;
    emit videoSinkChanged();
    forzarAjuste();
}

void VLCVideoSurface::setFrame(const QRectF &frame)
{
    if (m_frame == frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void VLCVideoSurface::setHolder(QObject *holder)
{
    if (m_holder == holder)
        return;
    m_holder = holder;
    emit holderChanged();
}

void VLCVideoSurface::forzarAjuste()
{
    if (m_sink && m_lastFrame.isValid())
        m_sink->setVideoFrame(m_lastFrame);
}

QString VLCVideoSurface::salidaDeVideo() const
{
    return m_frames->hasFormat() ? QStringLiteral("memoria") : QStringLiteral("—");
}

void VLCVideoSurface::present(const QVideoFrame &frame)
{
    // Only the first valid picture announces a change of salidaDeVideo; later pictures only emit
    // framePresented.
    const bool first = !m_lastFrame.isValid();
    m_lastFrame = frame;
    ++m_presented;
    if (m_sink)
        m_sink->setVideoFrame(frame);
    if (first)
        emit salidaDeVideoChanged();
    emit framePresented();
}

std::function<void(VLCPiPWindowController *)> VLCPiPSurface::pictureInPictureReadyHandler() const
{
    // Held weakly, so a handler that a window keeps after the bridge is gone does nothing.
    QPointer<VLCPuente> puente(this->puente());
    return [puente](VLCPiPWindowController *controller) {
        if (puente)
            puente->recibir(controller);
    };
}
