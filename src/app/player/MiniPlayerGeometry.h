#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the mini player's panel goes, in Qt's screen coordinates (y grows downward).
namespace MiniPlayerGeometry {

constexpr int animationMs = 320;
constexpr double cornerInset = 16;
constexpr double screenInset = 4;

// The video's size, or 16 x 9 while a side is unknown (zero or negative).
QSizeF videoSizeOrDefault(const QSizeF &videoSize);
double aspect(const QSizeF &videoSize);
// min(520, max(320, 0.26 x the available width)).
double panelWidth(double availableWidth);
// The panel's size on an available area for a video: the width above, the height at the video's ratio.
QSizeF panelSize(const QRectF &available, const QSizeF &videoSize);
// Where the panel opens to: its top-right corner 16 px inside the available area's.
QRectF openedFrame(const QRectF &available, const QSizeF &videoSize);
// The origin that keeps the panel 4 px inside the area: per axis the larger of the origin and the area's
// start, then the smaller of that and the area's end minus the panel's size.
QPointF keptInside(const QRectF &frame, const QRectF &available);
// The frame with the height following the width at the ratio (aspect lock after a user resize).
QRectF lockedToAspect(const QRectF &frame, double aspect);

} // namespace MiniPlayerGeometry
