#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A picture the image loader holds in memory, drawn inside a rounded rectangle (the corners of a
// card's tile), kept to its aspect ratio: fitted inside, or filling and cropped.
class RoundedPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The address whose picture is drawn; nothing is drawn while the loader has none for it.
    Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Space kept free on every edge around the picture.
    Q_PROPERTY(qreal insets READ insets WRITE setInsets NOTIFY insetsChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY addressChanged)
    // Blur radius in points; 0 draws the picture sharp.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)
public:
    explicit RoundedPicture(QQuickItem *parent = nullptr);

    QUrl address() const { return m_address; }
    void setAddress(const QUrl &address);
    bool fill() const { return m_fill; }
    void setFill(bool fill);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal insets() const { return m_insets; }
    void setInsets(qreal insets);
    bool hasPicture() const { return !m_image.isNull(); }
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);

    // Where the picture goes in `frame`, its aspect ratio kept.
    static QRectF placement(const QSizeF &picture, const QRectF &frame, bool fill);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void addressChanged();
    void fillChanged();
    void radiusChanged();
    void insetsChanged();
    void blurChanged();

private:
    QUrl m_address;
    QImage m_image;
    bool m_fill = false;
    qreal m_radius = 0;
    qreal m_insets = 0;
    qreal m_blur = 0;
    // The blurred picture and the target size it was made for.
    QImage m_soft;
    QSize m_softSize;
};
