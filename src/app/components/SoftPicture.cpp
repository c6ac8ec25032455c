/*
 * Blurs a picture cheaply. `blurred` shrinks it to a quarter of the target size, converts it to
 * premultiplied ARGB, and runs three horizontal and three vertical box passes. Their radius is
 * chosen so that together they approximate the requested Gaussian.
 */
#include "SoftPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass over every line (horizontal) or column (vertical) of a premultiplied picture:
// each pixel becomes the mean of the 2r + 1 around it, edges repeated.
void boxPass(QImage &image, int r, bool horizontal)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * r + 1;
    // Each line is copied out first, because the pass writes results back into the same pixels it
    // still reads from.
    std::vector<quint32> line(size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> quint32 & {
            return horizontal ? reinterpret_cast<quint32 *>(image.scanLine(l))[i] : reinterpret_cast<quint32 *>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = pixel(i);
        auto at = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        quint32 sum[4] = { 0, 0, 0, 0 };
        for (int i = -r; i <= r; ++i) {
            const quint32 p = at(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (8 * c)) & 0xff;
        }
        for (int i = 0; i < length; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((sum[c] + quint32(window / 2)) / quint32(window)) << (8 * c);
            pixel(i) = out;
            const quint32 leaving = at(i - r);
            const quint32 coming = at(i + r + 1);
            for (int c = 0; c < 4; ++c)
                sum[c] = sum[c] + ((coming >> (8 * c)) & 0xff) - ((leaving >> (8 * c)) & 0xff);
        }
    }
}

} // namespace

namespace SoftPicture {

QImage blurred(const QImage &source, const QSize &target, double radius)
{
    if (source.isNull() || target.isEmpty())
        return {};
    if (radius <= 0)
        return source;
    const QSize small(std::max(1, target.width() / reduction), std::max(1, target.height() / reduction));
    QImage image = source.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes each way approach a Gaussian whose variance is three times a box's.
    const double sigma = radius / reduction;
    const double boxWidth = std::sqrt(4.0 * sigma * sigma + 1.0);
    // Target 400 × 200 with radius 8: small is 100 × 50, sigma is 2, box width is √17 ≈ 4.12, and
    // r = lround(1.56) = 2, a window of 5.
    const int r = std::max(1, int(std::lround((boxWidth - 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
    return image;
}

} // namespace SoftPicture
