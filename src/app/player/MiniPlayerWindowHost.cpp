/*
 * Puts the mini player's panel on screen as one QML window, whose geometry is set directly or
 * through a single rectangle animation. showPanel builds the window with the source view's QML
 * engine and places it on that view's screen. animatePanel and removePanel share the animation and
 * its one pending callback, so a new animation or a removal drops the previous callback. Every
 * size change redraws the rounded-corner mask and emits panelResized.
 */
#include "MiniPlayerWindowHost.h"

#include "MiniPlayerGeometry.h"
#include "MiniPlayerPanelModel.h"
#include "foundation/Logging.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCVideoSurface.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegion>
#include <QScreen>

namespace {

// Radius in pixels of the panel's rounded-corner mask.
constexpr double cornerRadius = 10;

QQuickItem *viewOf(VLCMacVideoContainer *container)
{
    // A view that is not a QQuickItem gives null, which the callers treat as not shown.
    return container ? qobject_cast<QQuickItem *>(container->view()) : nullptr;
}

} // namespace

MiniPlayerWindowHost::MiniPlayerWindowHost(QObject *parent)
    : MiniPlayerPanelHost(parent)
{
    m_animation.setDuration(MiniPlayerGeometry::animationMs);
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    // Control points of the usual ease-in-out cubic curve.
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_animation.setEasingCurve(easeInOut);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Each step rounds the rectangle to whole pixels, and any size change in it emits
        // panelResized through the handlers set up in showPanel.
        if (m_window)
            m_window->setGeometry(value.toRectF().toRect());
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        // Emptying the stored callback before queuing it makes it run at most once, and from the
        // event loop rather than inside the animation's signal.
        if (std::function<void()> finished = std::exchange(m_finished, {}))
            QMetaObject::invokeMethod(this, std::move(finished), Qt::QueuedConnection);
    });
}

MiniPlayerWindowHost::~MiniPlayerWindowHost()
{
    // The animation is stopped first so no step reaches a window that is being deleted;
    // disconnecting stops the resize handlers.
    m_animation.stop();
    if (m_window) {
        QObject::disconnect(m_window, nullptr, this, nullptr);
        delete m_window;
    }
}

std::optional<QRectF> MiniPlayerWindowHost::pictureOnScreen(VLCMacVideoContainer *container) const
{
    QQuickItem *view = viewOf(container);
    // Nothing is returned when the view has no window or its window is hidden.
    if (!view || !view->window() || !view->window()->isVisible())
        return std::nullopt;
    const QRectF picture = container->marcoDeSuperficie();
    // An empty surface rectangle counts as no picture.
    if (picture.isEmpty())
        return std::nullopt;
    // Only the top-left corner is mapped to screen coordinates; the size is kept as it is.
    return QRectF(view->mapToGlobal(picture.topLeft()), picture.size());
}

std::optional<QRectF> MiniPlayerWindowHost::availableAreaFor(VLCMacVideoContainer *container) const
{
    QQuickItem *view = viewOf(container);
    QScreen *screen = view && view->window() ? view->window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return QRectF(screen->availableGeometry());
}

std::optional<QRectF> MiniPlayerWindowHost::availableAreaAt(const QPointF &point) const
{
    const QPoint at = point.toPoint();
    for (QScreen *screen : QGuiApplication::screens()) {
        // The first screen in list order whose full geometry holds the point wins. Its available
        // geometry is returned even if that area does not hold the point.
        if (screen->geometry().contains(at))
            return QRectF(screen->availableGeometry());
    }
    QScreen *screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return QRectF(screen->availableGeometry());
}

bool MiniPlayerWindowHost::showPanel(const QRectF &frame, VLCMacVideoContainer *source, VLCMacVideoContainer *own, MiniPlayerPanelModel *model)
{
    QQuickItem *view = viewOf(source);
    // The panel is made in the same QML engine as the source view; without one, or without an own
    // container, nothing is shown.
    QQmlEngine *engine = view ? qmlEngine(view) : nullptr;
    if (!engine || !own)
        return false;
    // Both stay the mini player's; the panel only names them.
    QQmlEngine::setObjectOwnership(own, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Nabrio/player/MiniPlayerPanel.qml")));
    QObject *created = component.createWithInitialProperties({ { QStringLiteral("panel"), QVariant::fromValue<QObject *>(model) },
        { QStringLiteral("surface"), QVariant::fromValue<QObject *>(own->surface()) },
        { QStringLiteral("container"), QVariant::fromValue<QObject *>(own) } });
    m_window = qobject_cast<QQuickWindow *>(created);
    // On failure the object is deleted and the panel pointer is left null.
    if (!m_window) {
        qCWarning(lcApp) << "mini player panel:" << component.errorString();
        delete created;
        return false;
    }
    // Moved to the source's screen before the maximum size is worked out from that screen.
    if (view->window() && view->window()->screen())
        m_window->setScreen(view->window()->screen());
    if (QScreen *screen = m_window->screen())
        m_window->setMaximumSize((QSizeF(screen->availableGeometry().size()) * 0.75).toSize());
    m_window->setGeometry(frame.toRect());
    // Applied here by hand because the resize handlers are connected only after the first geometry
    // is set.
    cutCorners();
    // Width and height are watched separately, so a resize that changes both emits panelResized
    // twice.
    connect(m_window, &QWindow::widthChanged, this, [this] {
        cutCorners();
        Q_EMIT panelResized();
    });
    connect(m_window, &QWindow::heightChanged, this, [this] {
        cutCorners();
        Q_EMIT panelResized();
    });
    m_window->show();
    return true;
}

void MiniPlayerWindowHost::cutCorners()
{
    if (!m_window)
        return;
    QPainterPath path;
    // Built from the window's current size in its own coordinates, then flattened to a whole-pixel
    // polygon for the region.
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_window->size())), cornerRadius, cornerRadius);
    m_window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QRectF MiniPlayerWindowHost::panelFrame() const
{
    // An empty rectangle when there is no panel.
    return m_window ? QRectF(m_window->geometry()) : QRectF();
}

void MiniPlayerWindowHost::setPanelFrame(const QRectF &frame)
{
    if (m_window)
        m_window->setGeometry(frame.toRect());
}

void MiniPlayerWindowHost::animatePanel(const QRectF &target, std::function<void()> finished)
{
    // A running animation is stopped, and its pending callback is replaced without running.
    m_animation.stop();
    m_finished = std::move(finished);
    // Without a window the callback still runs, queued, so a caller always gets its completion.
    if (!m_window) {
        if (std::function<void()> done = std::exchange(m_finished, {}))
            QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    // Starts from the current geometry, so a replaced animation is continued from wherever it
    // stopped.
    m_animation.setStartValue(panelFrame());
    m_animation.setEndValue(target);
    m_animation.start();
}

void MiniPlayerWindowHost::removePanel()
{
    m_animation.stop();
    // A pending callback is dropped, so no finished animation acts after the panel is gone.
    m_finished = {};
    if (!m_window)
        return;
    // Disconnected first so the resize handlers no longer run; the window is deleted from the
    // event loop, and the pointer is cleared at once.
    QObject::disconnect(m_window, nullptr, this, nullptr);
    m_window->hide();
    m_window->deleteLater();
    m_window.clear();
}

QPointF MiniPlayerWindowHost::cursorPosition() const
{
    // The global cursor position, in the same screen coordinates as the frames.
    return QCursor::pos();
}
