#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

class MiniPlayerPanelModel;
class VLCMacVideoContainer;

// The windowing side of the mini player: screens, the stage's picture on screen, the cursor and the one panel
// window. The real host shows a QML window; tests use a host without windows.
class MiniPlayerPanelHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The container's picture (its surface's rectangle) in screen coordinates; none when the container is
    // shown in no visible window.
    virtual std::optional<QRectF> pictureOnScreen(VLCMacVideoContainer *container) const = 0;
    // The available geometry of the screen of the container's window, else of the primary screen; none
    // without a screen.
    virtual std::optional<QRectF> availableAreaFor(VLCMacVideoContainer *container) const = 0;
    // The available geometry of the first screen whose geometry holds the point, else of the panel's
    // screen, else of the primary screen.
    virtual std::optional<QRectF> availableAreaAt(const QPointF &point) const = 0;

    // Shows the panel on the frame: the own container (holding the surface) with the controls over it.
    virtual bool showPanel(const QRectF &frame, VLCMacVideoContainer *source, VLCMacVideoContainer *own, MiniPlayerPanelModel *model) = 0;
    virtual bool hasPanel() const = 0;
    virtual QRectF panelFrame() const = 0;
    virtual void setPanelFrame(const QRectF &frame) = 0;
    // Moves the panel to the target in one eased animation; `finished` runs afterwards, from the event loop.
    virtual void animatePanel(const QRectF &target, std::function<void()> finished) = 0;
    // Hides the panel and lets it go.
    virtual void removePanel() = 0;
    virtual QPointF cursorPosition() const = 0;

Q_SIGNALS:
    // The panel's size changed (the user resized it, or the program did).
    void panelResized();
};
