/*
 * Creates a separate QML player window per request and keeps a QPointer list of them, which
 * openCount reads. Each window deletes itself once hidden, and its destruction prunes the list and
 * notifies openCount.
 */
#include "PlayerWindows.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcPlayerWindows, "nabrio.app.playerwindows")

PlayerWindows::PlayerWindows(QObject *parent)
    : QObject(parent)
{
}

PlayerWindows *PlayerWindows::create(QQmlEngine *engine, QJSEngine *)
{
    // The QML singleton factory keeps the engine, so open(QVariant) works even when
    // qmlEngine(this) would find none.
    auto *made = new PlayerWindows;
    made->m_engine = engine;
    return made;
}

QQuickWindow *PlayerWindows::open(const QVariant &request)
{
    // Without any engine no window can be built, and null is returned.
    QQmlEngine *engine = m_engine ? m_engine : qmlEngine(this);
    if (!engine)
        return nullptr;
    if (request.canConvert<PlaybackRequest>())
        return open(*engine, request.value<PlaybackRequest>());
    // Any value that does not convert, including an empty one, opens the window with hasRequest
    // false.
    return open(*engine, std::nullopt);
}

QQuickWindow *PlayerWindows::open(QQmlEngine &engine, const std::optional<PlaybackRequest> &request)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Nabrio/player/PlayerRequestWindow.qml")));
    const QVariantMap initial { { QStringLiteral("hasRequest"), request.has_value() },
        { QStringLiteral("requestTitle"), request ? request->title : QString() },
        { QStringLiteral("request"), request ? QVariant::fromValue(*request) : QVariant() } };
    // The initial properties are set before the component completes, so the window's bindings see
    // the request from the start.
    QObject *object = component.createWithInitialProperties(initial);
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcPlayerWindows) << "the player window did not load:" << component.errorString();
        // The object may be null or not a window; deleting null does nothing.
        delete object;
        return nullptr;
    }
    // C++ ownership keeps the JavaScript garbage collector from collecting the window; its
    // lifetime ends only through the deleteLater on hide.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // A closed window is gone for good; each request opens a new one.
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    connect(window, &QObject::destroyed, this, [this] {
        // Removes every entry whose window is gone, then reports the new count.
        m_windows.removeIf([](const QPointer<QQuickWindow> &open) { return open.isNull(); });
        Q_EMIT openCountChanged();
    });
    m_windows.append(window);
    window->show();
    Q_EMIT openCountChanged();
    return window;
}
