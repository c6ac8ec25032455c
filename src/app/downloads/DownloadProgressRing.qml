import QtQuick
import Nabrio

// The progress ring of a running or paused download: a faint full circle, the arc of the
// progress from the top, clockwise (never under 3 %), and a symbol in the middle.
Item {
    id: ring

    property real fraction: 0.03
    property string symbol
    property real side: 20
    // The colour of the symbol and of the faint circle: the control's own ink.
    property color ink: Colors.primary

    implicitWidth: side
    implicitHeight: side

    readonly property real lineWidth: 2.4
    readonly property real shownFraction: Math.max(fraction, 0.03)
    readonly property color trackColor: Qt.alpha(ink, 0.3)
    readonly property color arcColor: Colors.accent

    Behavior on fraction {
        NumberAnimation {
            duration: 250
        }
    }

    onShownFractionChanged: arc.requestPaint()
    onTrackColorChanged: arc.requestPaint()
    onArcColorChanged: arc.requestPaint()

    Canvas {
        id: arc
        anchors.fill: parent
        antialiasing: true
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const context = getContext("2d")
            context.reset()
            const radius = (Math.min(width, height) - ring.lineWidth) / 2
            context.lineWidth = ring.lineWidth
            context.strokeStyle = ring.trackColor
            context.beginPath()
            context.arc(width / 2, height / 2, radius, 0, 2 * Math.PI)
            context.stroke()
            context.strokeStyle = ring.arcColor
            context.lineCap = "round"
            context.beginPath()
            context.arc(width / 2, height / 2, radius, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * ring.shownFraction)
            context.stroke()
        }
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: ring.symbol
        size: Math.max(6, Math.round(ring.side * 0.3))
        color: ring.ink
    }
}
