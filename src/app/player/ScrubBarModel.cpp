/*
 * Keeps one seek track's drag state and turns pointer events into preview and seek signals,
 * leaving all arithmetic to ScrubBarMath. A move starts or continues the drag. A release ends it
 * with one seek, and cancel ends it without one. While a drag runs, the played fraction follows
 * the drag time rather than the playback position.
 */
#include "ScrubBarModel.h"

#include "ScrubBarMath.h"

ScrubBarModel::ScrubBarModel(QObject *parent)
    : QObject(parent)
{
}

double ScrubBarModel::playedFraction() const
{
    return ScrubBarMath::fraction(m_dragging ? m_dragValue : m_position, m_lower, m_upper);
}

double ScrubBarModel::bufferedFraction() const
{
    return ScrubBarMath::bufferedFraction(m_position, m_bufferedAhead, m_knowsBuffer, m_lower, m_upper);
}

void ScrubBarModel::move(double x, double width)
{
    const double time = ScrubBarMath::timeAt(x, width, m_lower, m_upper);
    if (!m_dragging) {
        m_dragging = true;
        Q_EMIT scrubbingChanged(true);
    }
    m_dragValue = time;
    Q_EMIT changed();
    Q_EMIT previewed(time);
}

void ScrubBarModel::release(double x, double width)
{
    // Going through move first emits scrubbingChanged(true) and a preview, so listeners see a
    // start before every end.
    if (!m_dragging)
        move(x, width); // a release always ends a drag that began
    const double time = ScrubBarMath::timeAt(x, width, m_lower, m_upper);
    // The flag is cleared before the signals, so their handlers read dragging as false.
    m_dragging = false;
    Q_EMIT changed();
    Q_EMIT scrubbingChanged(false);
    Q_EMIT seekRequested(time);
}

void ScrubBarModel::cancel()
{
    // A cancel with no drag under way emits nothing.
    if (!m_dragging)
        return;
    m_dragging = false;
    Q_EMIT changed();
    Q_EMIT scrubbingChanged(false);
}
