#include "store/PointerHider.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

namespace {

QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

} // namespace

PointerHider::~PointerHider()
{
    show();
}

void PointerHider::hideUntilMoved()
{
    QGuiApplication *application = guiApplication();
    if (m_hidden || !application)
        return;
    m_hidden = true;
    m_hiddenAt = QCursor::pos();
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    // Every window's events pass the application first, so one filter sees any move of the mouse.
    application->installEventFilter(this);
}

void PointerHider::show()
{
    if (!m_hidden)
        return;
    m_hidden = false;
    if (QGuiApplication *application = guiApplication()) {
        application->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
    }
}

bool PointerHider::eventFilter(QObject *watched, QEvent *event)
{
    // Only the platform's moves reach a window itself; Qt Quick also sends hover events of its own
    // to items when they move under a still pointer, and those must not bring it back.
    if (event->type() == QEvent::MouseMove && watched->isWindowType()) {
        if (static_cast<QMouseEvent *>(event)->globalPosition().toPoint() != m_hiddenAt)
            show();
    }
    return QObject::eventFilter(watched, event);
}
