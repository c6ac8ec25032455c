#pragma once

#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class VLCController;
class VLCMacVideoContainer;
class VLCVideoSurface;

// What the mini player's controls drive: the engine they read, and their four actions. Every action holds the
// engine weakly and does nothing once it is gone.
struct MiniPlayerControls
{
    QPointer<VLCController> controller;
    std::function<void()> onClose;
    std::function<void()> onReturn;
    std::function<void()> onDrag; // one step of a drag, called repeatedly
    std::function<void()> onDragEnd;
};

// The floating mini player of the libVLC engine: a small always-on-top panel that borrows the engine's video
// surface while the same player goes on playing. Nothing is reopened: the one surface moves from the stage's
// container into a container of the panel's own and back. The playback library has no windows, so the
// application supplies the panel (setMaker at start-up); without one every engine gets a mini player that
// never opens.
class MiniPlayer
{
public:
    // Where a drag began, in screen coordinates: the mouse (`raton`) and the panel's origin (`origen`).
    struct Arrastre
    {
        QPointF raton;
        QPointF origen;
    };

    virtual ~MiniPlayer() = default;

    // The panel is set up and showing, from the moment it is built until its close has finished.
    virtual bool activa() const = 0;
    virtual bool tienePanel() const = 0;
    // A geometry animation of the panel runs.
    virtual bool animando() const = 0;

    // Opens the panel over the stage's picture, moves the surface into it and grows it into the top-right
    // corner of the screen. Nothing when already open, when the stage is in no window or there is no screen.
    virtual void abrir(VLCVideoSurface *superficie, VLCMacVideoContainer *desde, MiniPlayerControls controles) = 0;
    // Gives the surface back and closes the panel, shrinking it onto the stage's picture when `animado`.
    virtual void cerrar(bool animado) = 0;
    // Keeps the panel's shape and the surface's placement in step with the video's size.
    virtual void actualizar(const QSizeF &tamanoDeVideo) = 0;
    // One step of a drag: the panel follows the mouse from where the drag began.
    virtual void arrastrar() = 0;
    // Ends a drag and pulls the panel back onto its screen.
    virtual void terminarArrastre() = 0;

    std::optional<Arrastre> inicioArrastre;
    // Called each time `activa` changes.
    std::function<void()> onCambio;

    using Maker = std::function<std::unique_ptr<MiniPlayer>()>;
    // The application's panel; engines made afterwards use it.
    static void setMaker(Maker maker);
    static std::unique_ptr<MiniPlayer> make();
};
