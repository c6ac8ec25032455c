#include "RoundedPicture.h"

#include "RemoteImageController.h"

#include <QPainter>
#include <QPainterPath>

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
    m_image = address.isEmpty() ? QImage() : RemoteImageController::pictureInMemory(address);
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
    painter->drawImage(target, m_image);
}
