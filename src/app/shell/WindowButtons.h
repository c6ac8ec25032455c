#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace WindowButtons {

// The size of the close, minimise and zoom buttons drawn by the frameless main window.
inline constexpr double buttonSize = 12;
// Without a bar of ours (theatre mode) the buttons sit as a system title bar would hold them.
inline constexpr double systemBarHeight = 28;
inline constexpr double systemFirstX = 8;

// Top-left corners of the close, minimise and zoom buttons, in that order: at x = 20, 40 and
// 60, centred in a bar of `barHeight` (halves rounded away from zero); with no bar height, at
// the system's places in its 28 px title strip.
QList<QPointF> origins(std::optional<double> barHeight, double buttonHeight = buttonSize);

} // namespace WindowButtons

// The button places for QML: `barHeight` below zero means no bar.
class WindowButtonLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double barHeight READ barHeight WRITE setBarHeight NOTIFY changed)
    Q_PROPERTY(QList<QPointF> origins READ originList NOTIFY changed)
    Q_PROPERTY(double buttonSize READ buttonSize CONSTANT)
    Q_PROPERTY(double systemBarHeight READ systemBarHeight CONSTANT)

public:
    using QObject::QObject;

    double barHeight() const { return m_barHeight; }
    void setBarHeight(double height);
    QList<QPointF> originList() const;
    double buttonSize() const { return WindowButtons::buttonSize; }
    double systemBarHeight() const { return WindowButtons::systemBarHeight; }

Q_SIGNALS:
    void changed();

private:
    double m_barHeight = 56;
};
