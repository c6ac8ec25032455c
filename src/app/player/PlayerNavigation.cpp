/*
 * Holds one PlaybackNavigation and republishes it to QML; value() hands out a copy whose actions
 * route back through previous() and next() here, and those call the actions stored in the held
 * value.
 */
#include "PlayerNavigation.h"

#include <QPointer>

PlayerNavigation::PlayerNavigation(QObject *parent)
    : QObject(parent)
{
}

PlaybackNavigation PlayerNavigation::value() const
{
    PlaybackNavigation shown = m_value;
    // QPointer lets the handed-out actions outlive this object and then do nothing; const_cast is
    // needed because QPointer takes a non-const pointer.
    const QPointer<PlayerNavigation> self(const_cast<PlayerNavigation *>(this));
    shown.onPrevious = [self] {
        if (self)
            self->previous();
    };
    shown.onNext = [self] {
        if (self)
            self->next();
    };
    return shown;
}

void PlayerNavigation::setValue(PlaybackNavigation value)
{
    // The actions are not compared, so a value that differs only in its actions is stored without
    // emitting `changed`.
    const bool same = value.canPrevious == m_value.canPrevious && value.canNext == m_value.canNext
        && value.previousTitle == m_value.previousTitle && value.nextTitle == m_value.nextTitle
        && value.nextPlainTitle == m_value.nextPlainTitle && value.autoPlayNext == m_value.autoPlayNext;
    m_value = std::move(value);
    if (!same)
        Q_EMIT changed();
}

void PlayerNavigation::previous()
{
    // A copy: the action may replace the value while it runs.
    const std::function<void()> action = m_value.onPrevious;
    if (action)
        action();
}

void PlayerNavigation::next()
{
    // Copied for the same reason as in previous().
    const std::function<void()> action = m_value.onNext;
    if (action)
        action();
}
