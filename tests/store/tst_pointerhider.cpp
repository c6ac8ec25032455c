/*
 * Tests that the pointer hider puts a blank override cursor on the application and takes it off
 * only for a real pointer move, meaning a mouse-move sent to a window at a new global position.
 * Moves at the unchanged position, moves sent to plain objects, repeated hides and destroying the
 * hider are each checked against the application's override cursor.
 */
#include "store/PointerHider.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

class PointerHiderTest : public QObject
{
    Q_OBJECT

    static void moveOver(QObject *target, const QPointF &global)
    {
        // Only the global position changes between calls. The local point stays at (1, 1), so the
        // hider can only tell moves apart by the global position and the receiving object.
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }

private Q_SLOTS:
    void pointerComesBackWhenTheMouseMoves()
    {
        QWindow window;
        PointerHider hider;
        hider.hideUntilMoved();
        QVERIFY(hider.isHidden());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        // A move that does not change the position (sent by the scene, not the mouse) keeps it hidden.
        moveOver(&window, QCursor::pos());
        QVERIFY(hider.isHidden());
        // Events to anything but a window are the scene's own.
        QObject item;
        moveOver(&item, QCursor::pos() + QPoint(40, 0));
        QVERIFY(hider.isHidden());

        moveOver(&window, QCursor::pos() + QPoint(40, 0));
        QVERIFY(!hider.isHidden());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void hidingTwiceNeedsOneMove()
    {
        QWindow window;
        PointerHider hider;
        hider.hideUntilMoved();
        // Two hides followed by one show must leave no override cursor, so a second hide while
        // already hidden must not add a second blank cursor.
        hider.hideUntilMoved();
        hider.show();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void goneHiderGivesThePointerBack()
    {
        {
            PointerHider hider;
            hider.hideUntilMoved();
        }
        // Destroying a hider while it is hidden must remove its override cursor.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(PointerHiderTest)
#include "tst_pointerhider.moc"
