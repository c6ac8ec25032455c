#pragma once

#include "playback/MiniPlayer.h"

#include <QPointer>
#include <QRectF>

#include <memory>

class MiniPlayerPanelHost;
class MiniPlayerPanelModel;
class VLCMacVideoContainer;
class VLCVideoSurface;

// The libVLC engine's mini player on Linux: it moves the engine's surface into a container of its own shown
// in a floating panel, keeps the panel at the video's ratio and on screen, and gives the surface back. The
// windows themselves are the host's.
class FloatingMiniPlayer final : public MiniPlayer
{
public:
    explicit FloatingMiniPlayer(std::unique_ptr<MiniPlayerPanelHost> host);
    ~FloatingMiniPlayer() override;

    bool activa() const override { return m_activa; }
    bool tienePanel() const override;
    bool animando() const override { return m_animando; }

    void abrir(VLCVideoSurface *superficie, VLCMacVideoContainer *desde, MiniPlayerControls controles) override;
    void cerrar(bool animado) override;
    void actualizar(const QSizeF &tamanoDeVideo) override;
    void arrastrar() override;
    void terminarArrastre() override;

    MiniPlayerPanelHost &host() const { return *m_host; }
    VLCMacVideoContainer *marcoMini() const { return m_marcoMini.get(); }
    MiniPlayerPanelModel *panelModel() const { return m_model.get(); }
    // The ratio the panel keeps; 0 while none (during the closing animation).
    double panelAspect() const { return m_aspect; }

    // Engines made from now on get a floating mini player, when the platform has windows.
    static void install();

private:
    void animar(const QRectF &target, std::function<void()> alTerminar);
    void terminarCierre();
    void panelResized();

    std::unique_ptr<MiniPlayerPanelHost> m_host;
    std::unique_ptr<VLCMacVideoContainer> m_marcoMini;
    std::unique_ptr<MiniPlayerPanelModel> m_model;
    QPointer<VLCVideoSurface> m_superficie;
    QPointer<VLCMacVideoContainer> m_contenedorOriginal;
    bool m_activa = false;
    bool m_animando = false;
    double m_aspect = 0;
    // Counts animations, so that the end of one that was replaced does not end the newer one.
    quint64 m_animation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
