#pragma once

#include <QImage>
#include <QSize>

// Blurring a picture in C++ (the Qt Quick of this platform has no blur item).
namespace SoftPicture {

// `source` as drawn at `target` size (device pixels) and blurred by `radius` (a Gaussian's
// standard deviation, in the same pixels). The result is smaller than `target`, since a blurred
// picture loses nothing by being drawn enlarged; draw it stretched to `target`. A null source
// or an empty target gives a null image; a radius of 0 or less gives the picture unblurred.
QImage blurred(const QImage &source, const QSize &target, double radius);

// How much smaller than its target a blurred picture is kept.
constexpr int reduction = 4;

} // namespace SoftPicture
