#pragma once

#include <QObject>
#include <QPoint>

// Hides the mouse pointer over the application's windows until the mouse next moves, the way a
// player hides it with its controls. Does nothing without a graphical application (tests, tools).
class PointerHider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~PointerHider() override;

    void hideUntilMoved();
    bool isHidden() const { return m_hidden; }
    // Shows the pointer again at once, as a move of the mouse would.
    void show();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_hidden = false;
    QPoint m_hiddenAt;
};
