/*
 * Passes the panel's button presses on to the MiniPlayerControls callbacks and exposes the engine
 * controller's state. Each of three controller signals re-emits changed, so QML rereads isPlaying
 * and canSkip together.
 */
#include "MiniPlayerPanelModel.h"

#include "playback/VLCController.h"

MiniPlayerPanelModel::MiniPlayerPanelModel(MiniPlayerControls controls, bool systemMove, QObject *parent)
    : QObject(parent)
    , m_controls(std::move(controls))
    , m_systemMove(systemMove)
{
    // With no controller nothing is connected: both properties read false, and skip and playPause
    // do nothing.
    if (VLCController *c = m_controls.controller) {
        for (auto signal : { &EngineController::isPlayingChanged, &EngineController::durationChanged, &EngineController::currentRequestChanged })
            connect(c, signal, this, &MiniPlayerPanelModel::changed);
    }
}

bool MiniPlayerPanelModel::puedeSaltar(const std::optional<PlaybackRequest> &request, double duration)
{
    // Example: an on-demand title lasting 1.0 s gives false and one lasting 1.5 s gives true; a
    // live request is always false.
    return request && !request->isLive && duration > 1;
}

bool MiniPlayerPanelModel::isPlaying() const
{
    return m_controls.controller && m_controls.controller->isPlaying();
}

bool MiniPlayerPanelModel::canSkip() const
{
    const VLCController *c = m_controls.controller;
    return c && puedeSaltar(c->currentRequest(), c->duration());
}

void MiniPlayerPanelModel::close()
{
    // Each callback is optional; when one is unset its button does nothing.
    if (m_controls.onClose)
        m_controls.onClose();
}

void MiniPlayerPanelModel::giveBack()
{
    if (m_controls.onReturn)
        m_controls.onReturn();
}

void MiniPlayerPanelModel::drag()
{
    if (m_controls.onDrag)
        m_controls.onDrag();
}

void MiniPlayerPanelModel::dragEnd()
{
    if (m_controls.onDragEnd)
        m_controls.onDragEnd();
}

void MiniPlayerPanelModel::skip(double seconds)
{
    // The target is the current position plus the step, so negative seconds move back; no clamping
    // is done here.
    if (VLCController *c = m_controls.controller)
        c->seek(c->position() + seconds);
}

void MiniPlayerPanelModel::playPause()
{
    if (VLCController *c = m_controls.controller)
        c->togglePlayback();
}
