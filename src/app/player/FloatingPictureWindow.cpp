/*
 * Creates a floating QML window that shows the host's video picture-in-picture, placed near the
 * top-right corner of the host's screen, and tells the registry when a session starts and stops.
 * start builds the window from a QML component that is given the host's controller, and connects
 * visibleChanged so that any hide ends the session through closed(). stop only closes the window,
 * so it reaches the registry by that same path. install registers a platform whose factory makes a
 * controller only for VideoHost hosts.
 */
#include "app/player/FloatingPictureWindow.h"

#include "app/player/VideoHost.h"
#include "foundation/Logging.h"
#include "playback/PlayerBackend.h"
#include "playback/PlayerController.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

namespace {

// Distance in pixels kept from the available area's top and right edges.
constexpr int margin = 16;
const QSize initialSize(480, 270);

} // namespace

FloatingPictureWindow::FloatingPictureWindow(PictureInPicture &registry, VideoHost *host)
    : m_registry(registry)
    , m_host(host)
{ }

FloatingPictureWindow::~FloatingPictureWindow()
{
    // Disconnecting first keeps the visibleChanged handler from running closed(), and so reaching
    // the registry, while the window is being deleted.
    if (m_window) {
        QObject::disconnect(m_window, nullptr, nullptr, nullptr);
        delete m_window;
    }
}

QObject *FloatingPictureWindow::host() const
{
    return m_host;
}

QObject *FloatingPictureWindow::player() const
{
    return m_host ? m_host->player() : nullptr;
}

bool FloatingPictureWindow::isPossible() const
{
    // All of these must hold: the host is still alive, it is shown in a window, its player has
    // media, and it was made by a QML engine, which start needs to build the window.
    return m_host && m_host->window() && m_host->player() && m_host->player()->hasMedia() && qmlEngine(m_host);
}

void FloatingPictureWindow::start()
{
    // A second start while a session is active does nothing.
    if (m_active || !isPossible())
        return;
    QQmlComponent component(qmlEngine(m_host), QUrl(QStringLiteral("qrc:/Nabrio/player/PictureInPictureWindow.qml")));
    QObject *created
        = component.createWithInitialProperties({ { QStringLiteral("controller"), QVariant::fromValue(m_host->controller()) } });
    m_window = qobject_cast<QQuickWindow *>(created);
    // If the root object is not a QQuickWindow, the start fails: the object is deleted, nothing
    // becomes active and the registry is not told.
    if (!m_window) {
        qCWarning(lcApp) << "picture-in-picture window:" << component.errorString();
        delete created;
        return;
    }
    QScreen *screen = m_host->window()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_window->resize(initialSize);
    if (screen) {
        const QRect area = screen->availableGeometry();
        m_window->setScreen(screen);
        // Example: an available area whose right edge is 1919 and top is 0 gives x = 1919 - 480 -
        // 16 = 1423 and y = 16.
        m_window->setPosition(area.right() - initialSize.width() - margin, area.top() + margin);
    }
    // Any hide, whether from the window's own button or from stop(), ends the session.
    QObject::connect(m_window, &QWindow::visibleChanged, m_window, [this](bool visible) {
        if (!visible)
            closed();
    });
    // Set before show, so closed() sees an active session even if the window hides at once.
    m_active = true;
    m_window->show();
    m_registry.didStart(this);
}

void FloatingPictureWindow::stop()
{
    // With a window, close() hides it and the visibleChanged handler runs closed(); without one,
    // closed() is called directly so the active state is still cleared.
    if (m_window)
        m_window->close();
    else
        closed();
}

void FloatingPictureWindow::closed()
{
    if (m_window) {
        // Deleted later rather than now, because closed() can run from inside the window's own
        // signal.
        m_window->deleteLater();
        m_window.clear();
    }
    // The registry hears didStop at most once for each started session.
    if (!m_active)
        return;
    m_active = false;
    m_registry.didStop(this);
}

bool FloatingPictureWindow::isSupported()
{
    // Only a GUI application can have windows.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void FloatingPictureWindow::install()
{
    PictureInPicture &registry = PictureInPicture::shared();
    registry.setPlatform(
        { &FloatingPictureWindow::isSupported, [&registry](QObject *host, QObject *) -> std::unique_ptr<PictureInPicture::Controller> {
             // Hosts that are not a VideoHost get no controller; the factory ignores its second
             // argument.
             auto *videoHost = qobject_cast<VideoHost *>(host);
             if (!videoHost)
                 return nullptr;
             return std::make_unique<FloatingPictureWindow>(registry, videoHost);
         } });
}
