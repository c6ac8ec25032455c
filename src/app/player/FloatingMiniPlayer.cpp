/*
 * Moves a playing video surface from the stage's container into a floating panel and back. abrir
 * clears the surface's sink, wraps the surface in a new container sized to the on-screen picture,
 * shows the panel through the host and animates it to its opened frame. cerrar animates it back
 * over the original picture, and terminarCierre returns the surface. While the panel is open,
 * resizes and video changes keep its height locked to the video's aspect, and a drag moves it from
 * a remembered start. m_animation numbers the animations so only the latest one's completion runs.
 */
#include "FloatingMiniPlayer.h"

#include "FloatingPictureWindow.h"
#include "MiniPlayerGeometry.h"
#include "MiniPlayerPanelHost.h"
#include "MiniPlayerPanelModel.h"
#include "MiniPlayerWindowHost.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCVideoSurface.h"

#include <QGuiApplication>

#include <cmath>

FloatingMiniPlayer::FloatingMiniPlayer(std::unique_ptr<MiniPlayerPanelHost> host)
    : m_host(std::move(host))
{
    // The host is the context object, so the destructor's disconnect removes this connection.
    QObject::connect(m_host.get(), &MiniPlayerPanelHost::panelResized, m_host.get(), [this] { panelResized(); });
}

FloatingMiniPlayer::~FloatingMiniPlayer()
{
    *m_alive = false;
    QObject::disconnect(m_host.get(), nullptr, nullptr, nullptr);
    // onCambio is cleared first so tearing down does not call back into an owner that is itself
    // being destroyed.
    if (m_activa) {
        onCambio = nullptr;
        terminarCierre();
    }
}

bool FloatingMiniPlayer::tienePanel() const
{
    return m_activa && m_host->hasPanel();
}

void FloatingMiniPlayer::abrir(VLCVideoSurface *superficie, VLCMacVideoContainer *desde, MiniPlayerControls controles)
{
    // Only one panel at a time, and both the surface and its container are required.
    if (m_activa || !superficie || !desde)
        return;
    const std::optional<QRectF> start = m_host->pictureOnScreen(desde);
    const std::optional<QRectF> area = m_host->availableAreaFor(desde);
    // If the picture is not on screen or there is no area, nothing has been touched yet and the
    // surface keeps playing where it was.
    if (!start || !area)
        return;
    const QSizeF video = MiniPlayerGeometry::videoSizeOrDefault(desde->videoSize);
    m_aspect = MiniPlayerGeometry::aspect(video);

    // The surface's sink is the panel's from now on; the panel's picture attaches it when it shows.
    superficie->setVideoSink(nullptr);
    m_marcoMini = std::make_unique<VLCMacVideoContainer>(superficie);
    m_marcoMini->fit = VideoFit::fit;
    m_marcoMini->videoSize = desde->videoSize;
    m_marcoMini->setBounds(start->size());
    m_marcoMini->recolocar();
    m_model = std::make_unique<MiniPlayerPanelModel>(std::move(controles),
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    // If the panel cannot be shown, the surface goes back to its container, the new container and
    // model are dropped, and m_activa stays false.
    if (!m_host->showPanel(*start, desde, m_marcoMini.get(), m_model.get())) {
        desde->addSurface();
        m_marcoMini.reset();
        m_model.reset();
        return;
    }
    m_superficie = superficie;
    m_contenedorOriginal = desde;
    m_activa = true;
    if (onCambio)
        onCambio();
    // onCambio may close the panel again, in which case no opening animation starts.
    if (!m_activa)
        return;
    animar(MiniPlayerGeometry::openedFrame(*area, video), [this] {
        if (m_marcoMini)
            m_marcoMini->recolocar();
    });
}

void FloatingMiniPlayer::animar(const QRectF &target, std::function<void()> alTerminar)
{
    m_animando = true;
    // Starting a new animation or calling terminarCierre changes the number, so the older
    // completion is ignored.
    const quint64 animation = ++m_animation;
    std::weak_ptr<bool> alive = m_alive;
    // The weak pointer expires with this object, so a completion arriving after destruction does
    // nothing.
    m_host->animatePanel(target, [this, alive, animation, alTerminar = std::move(alTerminar)] {
        if (alive.expired() || animation != m_animation)
            return;
        m_animando = false;
        if (alTerminar)
            alTerminar();
    });
}

void FloatingMiniPlayer::actualizar(const QSizeF &tamanoDeVideo)
{
    // The negated comparisons also reject NaN sizes.
    if (!m_activa || !m_host->hasPanel() || !(tamanoDeVideo.width() > 0) || !(tamanoDeVideo.height() > 0))
        return;
    if (m_marcoMini && m_marcoMini->videoSize != tamanoDeVideo) {
        m_marcoMini->videoSize = tamanoDeVideo;
        m_marcoMini->recolocar();
    }
    const double ratio = tamanoDeVideo.width() / tamanoDeVideo.height();
    // The ratio is not stored during an animation, so a later call applies it. For example,
    // 1920×1080 gives 1.777…, and the frame is relocked to that ratio.
    if (ratio == m_aspect || m_animando)
        return;
    m_aspect = ratio;
    m_host->setPanelFrame(MiniPlayerGeometry::lockedToAspect(m_host->panelFrame(), ratio));
}

void FloatingMiniPlayer::panelResized()
{
    // Qt has no content-ratio lock: after a resize the height follows the width.
    if (!m_activa || m_animando || !(m_aspect > 0) || !m_host->hasPanel())
        return;
    const QRectF frame = m_host->panelFrame();
    const QRectF locked = MiniPlayerGeometry::lockedToAspect(frame, m_aspect);
    // A frame already within a pixel of its locked height is left as it is.
    if (std::abs(locked.height() - frame.height()) >= 1)
        m_host->setPanelFrame(locked);
}

void FloatingMiniPlayer::arrastrar()
{
    if (!tienePanel() || m_animando)
        return;
    const QPointF raton = m_host->cursorPosition();
    QRectF frame = m_host->panelFrame();
    // The first call records the cursor and the panel's origin. Later calls add the cursor's
    // offset: cursor (100,100) and origin (500,300), then cursor (130,90), put the origin at
    // (530,290).
    if (!inicioArrastre)
        inicioArrastre = Arrastre { raton, frame.topLeft() };
    frame.moveTopLeft(inicioArrastre->origen + (raton - inicioArrastre->raton));
    m_host->setPanelFrame(frame);
}

void FloatingMiniPlayer::terminarArrastre()
{
    inicioArrastre.reset();
    // A drag never starts while the panel animates; the end of a stray one must not cut an animation short.
    if (!tienePanel() || m_animando)
        return;
    QRectF frame = m_host->panelFrame();
    const std::optional<QRectF> area = m_host->availableAreaAt(frame.center());
    if (!area)
        return;
    // When the frame is already inside the area, the origin is unchanged and nothing animates.
    const QPointF origin = MiniPlayerGeometry::keptInside(frame, *area);
    if (origin == frame.topLeft())
        return;
    frame.moveTopLeft(origin);
    animar(frame, {});
}

void FloatingMiniPlayer::cerrar(bool animado)
{
    if (!m_activa || !m_host->hasPanel())
        return;
    inicioArrastre.reset();
    // Animating back needs the original container's picture on screen; otherwise the close is
    // immediate.
    if (animado && m_contenedorOriginal) {
        if (const std::optional<QRectF> target = m_host->pictureOnScreen(m_contenedorOriginal)) {
            // The aspect lock is dropped for the way back.
            m_aspect = 0;
            animar(*target, [this] { terminarCierre(); });
            return;
        }
    }
    terminarCierre();
}

void FloatingMiniPlayer::terminarCierre()
{
    if (!m_activa)
        return;
    ++m_animation; // an animation still running ends nothing
    m_animando = false;
    if (m_superficie) {
        // No sink of the panel stays attached; the stage's picture attaches its own as the surface comes home.
        m_superficie->setVideoSink(nullptr);
        if (m_contenedorOriginal) {
            // The surface rejoins its original container and is forced to refit there.
            m_contenedorOriginal->addSurface();
            m_superficie->forzarAjuste();
        }
    }
    m_host->removePanel();
    // The panel's view still names both until it is gone itself: they go after it.
    m_marcoMini.release()->deleteLater();
    m_model.release()->deleteLater();
    m_aspect = 0;
    m_activa = false;
    // The owner is told after the state is cleared, so tienePanel is false inside the callback.
    if (onCambio)
        onCambio();
}

void FloatingMiniPlayer::install()
{
    MiniPlayer::setMaker([]() -> std::unique_ptr<MiniPlayer> {
        // Where the floating window is unsupported, the maker yields no mini player.
        if (!FloatingPictureWindow::isSupported())
            return nullptr;
        return std::make_unique<FloatingMiniPlayer>(std::make_unique<MiniPlayerWindowHost>());
    });
}
