/*
 * Pure functions that work out the mini player panel's frames from screen areas and video sizes.
 * They keep no state and have no side effects.
 */
#include "MiniPlayerGeometry.h"

#include <algorithm>

namespace MiniPlayerGeometry {

QSizeF videoSizeOrDefault(const QSizeF &videoSize)
{
    // Both sides must be positive, so aspect() never divides by zero.
    if (videoSize.width() > 0 && videoSize.height() > 0)
        return videoSize;
    return { 16, 9 };
}

double aspect(const QSizeF &videoSize)
{
    const QSizeF size = videoSizeOrDefault(videoSize);
    return size.width() / size.height();
}

double panelWidth(double availableWidth)
{
    // Example: a width of 1920 gives 499.2; a width of 1000 gives 260, raised to 320; a width of
    // 2560 gives 665.6, lowered to 520.
    return std::min(520.0, std::max(320.0, 0.26 * availableWidth));
}

QSizeF panelSize(const QRectF &available, const QSizeF &videoSize)
{
    const double width = panelWidth(available.width());
    return { width, width / aspect(videoSize) };
}

QRectF openedFrame(const QRectF &available, const QSizeF &videoSize)
{
    const QSizeF size = panelSize(available, videoSize);
    const double right = available.x() + available.width();
    // Example: area (0, 0, 1920, 1080) with a 16:9 video gives width 499.2 and height 280.8, at x
    // = 1920 - 16 - 499.2 = 1404.8 and y = 16.
    return { right - cornerInset - size.width(), available.y() + cornerInset, size.width(), size.height() };
}

QPointF keptInside(const QRectF &frame, const QRectF &available)
{
    const QRectF area = available.adjusted(screenInset, screenInset, -screenInset, -screenInset);
    // The max comes first, so when a panel is larger than the area the min wins, and the origin
    // can land before the area's start.
    const double x = std::min(std::max(frame.x(), area.x()), area.x() + area.width() - frame.width());
    const double y = std::min(std::max(frame.y(), area.y()), area.y() + area.height() - frame.height());
    return { x, y };
}

QRectF lockedToAspect(const QRectF &frame, double ratio)
{
    // Written this way so that a ratio of 0 (no ratio) and NaN both leave the frame unchanged.
    if (!(ratio > 0))
        return frame;
    return { frame.x(), frame.y(), frame.width(), frame.width() / ratio };
}

} // namespace MiniPlayerGeometry
