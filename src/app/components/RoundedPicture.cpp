/*
 * Paints a remembered picture in a rounded rectangle. Setters store a value and call `update`.
 * `paint` places the picture with `placement` inside the inset frame and clips it to both the
 * rounded bounds and the frame. When blur is positive it draws a blurred copy that is cached per
 * device-pixel size.
 */
#include "RoundedPicture.h"

#include "RemoteImageController.h"
#include "SoftPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

RoundedPicture::RoundedPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedPicture::setAddress(const QUrl &address)
{
    if (m_address == address)
        return;
    m_address = address;
    // The picture is read from the loader's memory only here, so one that arrives later is drawn
    // only after the address is set again.
    m_image = address.isEmpty() ? QImage() : RemoteImageController::pictureInMemory(address);
    // A new address or a new blur invalidates the cached blurred copy.
    m_soft = QImage();
    Q_EMIT addressChanged();
    update();
}

void RoundedPicture::setFill(bool fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    Q_EMIT fillChanged();
    update();
}

void RoundedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void RoundedPicture::setBlur(qreal blur)
{
    if (qFuzzyCompare(m_blur, blur))
        return;
    m_blur = blur;
    m_soft = QImage();
    Q_EMIT blurChanged();
    update();
}

void RoundedPicture::setInsets(qreal insets)
{
    if (qFuzzyCompare(m_insets, insets))
        return;
    m_insets = insets;
    Q_EMIT insetsChanged();
    update();
}

QRectF RoundedPicture::placement(const QSizeF &picture, const QRectF &frame, bool fill)
{
    if (picture.isEmpty() || frame.isEmpty())
        return {};
    // A 200 × 300 picture in a 100 × 100 frame at the origin: fitted, it is 66.7 × 100 at x 16.7;
    // filled, it is 100 × 150 at y -25, with the overflow cut by the clip.
    const QSizeF scaled = picture.scaled(frame.size(), fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return QRectF(frame.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

void RoundedPicture::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QRectF bounds(0, 0, width(), height());
    const QRectF frame = bounds.adjusted(m_insets, m_insets, -m_insets, -m_insets);
    const QRectF target = placement(QSizeF(m_image.size()), frame, m_fill);
    if (target.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_radius, m_radius);
    painter->setClipPath(clip.intersected([&] {
        QPainterPath inner;
        inner.addRect(frame);
        return inner;
    }()));
    if (m_blur <= 0) {
        painter->drawImage(target, m_image);
        return;
    }
    // Blurred once per size, in device pixels, then drawn stretched.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (target.size() * scale).toSize();
    // A new size or a cleared copy triggers one blur; repaints at the same size reuse it.
    if (m_soft.isNull() || m_softSize != pixels) {
        m_soft = SoftPicture::blurred(m_image, pixels, m_blur * scale);
        m_softSize = pixels;
    }
    painter->drawImage(target, m_soft);
}
