/*
 * Works out the top-left corners of the three window buttons and hands them to QML. The list is
 * worked out again on each read, and a change is announced only when a different bar height is
 * set.
 */
#include "WindowButtons.h"

#include <cmath>

namespace WindowButtons {

QList<QPointF> origins(std::optional<double> barHeight, double buttonHeight)
{
    QList<QPointF> places;
    for (int i = 0; i < 3; ++i) {
        if (barHeight)
            places.append(QPointF(20 + 20 * i, std::round((*barHeight - buttonHeight) / 2)));
        else
            places.append(QPointF(systemFirstX + 20 * i, std::round((systemBarHeight - buttonHeight) / 2)));
    }
    return places;
}

} // namespace WindowButtons

void WindowButtonLayout::setBarHeight(double height)
{
    if (height == m_barHeight)
        return;
    m_barHeight = height;
    Q_EMIT changed();
}

QList<QPointF> WindowButtonLayout::originList() const
{
    // A height of 56 gives x = 20, 40, 60 and y = round((56 − 12) / 2) = 22, while −1 gives x = 8,
    // 28, 48 and y = 8.
    return WindowButtons::origins(m_barHeight < 0 ? std::nullopt : std::optional(m_barHeight));
}
