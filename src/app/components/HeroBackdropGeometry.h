#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where a title's backdrop picture sits in the area it fills, and how it is drawn: a real
// landscape backdrop sharp at 16:9, a poster or logo standing in for one enlarged to 1.5 times the
// width, blurred and dimmed. The picture is at least as high as the area and is moved up so the
// area shows the band that starts a fraction of the way down its overflow.
class HeroBackdropGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY changed)
    Q_PROPERTY(double areaHeight READ areaHeight WRITE setAreaHeight NOTIFY changed)
    Q_PROPERTY(bool sharp READ sharp WRITE setSharp NOTIFY changed)
    // The picture's address; without one only the colour and the scrims are drawn.
    Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY changed)
    Q_PROPERTY(double pictureY READ pictureY NOTIFY changed)
    Q_PROPERTY(double pictureHeight READ pictureHeight NOTIFY changed)
    Q_PROPERTY(double blur READ blur NOTIFY changed)
    Q_PROPERTY(double pictureOpacity READ pictureOpacity NOTIFY changed)

public:
    struct Placement
    {
        double y = 0;
        double height = 0;
        double blur = 0;
        double opacity = 1;
        bool operator==(const Placement &) const = default;
    };
    // The picture in an area `width` × `height`; it is always `width` wide.
    static Placement place(double width, double height, bool sharp);

    using QObject::QObject;

    double areaWidth() const { return m_width; }
    void setAreaWidth(double width);
    double areaHeight() const { return m_height; }
    void setAreaHeight(double height);
    bool sharp() const { return m_sharp; }
    void setSharp(bool sharp);
    QUrl address() const { return m_address; }
    void setAddress(const QUrl &address);
    bool showsPicture() const { return !m_address.isEmpty(); }

    double pictureY() const { return place(m_width, m_height, m_sharp).y; }
    double pictureHeight() const { return place(m_width, m_height, m_sharp).height; }
    double blur() const { return place(m_width, m_height, m_sharp).blur; }
    double pictureOpacity() const { return place(m_width, m_height, m_sharp).opacity; }

Q_SIGNALS:
    void changed();

private:
    double m_width = 0;
    double m_height = 0;
    bool m_sharp = true;
    QUrl m_address;
};
