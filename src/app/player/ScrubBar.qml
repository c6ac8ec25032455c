import QtQuick
import Nabrio

// The seek track: played part, buffered part and thumb over a capsule. A press starts a drag (a
// click counts), the pointer's time is previewed while it moves, and the release seeks once.
Item {
    id: bar

    property real position: 0
    property real lower: 0
    property real upper: 1
    property real bufferedAhead: 0
    property bool knowsBuffer: false
    readonly property bool dragging: model.dragging

    signal seekRequested(real time)
    signal scrubbingToggled(bool dragging)
    signal previewed(real time)

    implicitWidth: 200
    implicitHeight: 16

    ScrubBarModel {
        id: model
        position: bar.position
        lower: bar.lower
        upper: bar.upper
        bufferedAhead: bar.bufferedAhead
        knowsBuffer: bar.knowsBuffer
        onScrubbingChanged: dragging => bar.scrubbingToggled(dragging)
        onPreviewed: time => bar.previewed(time)
        onSeekRequested: time => bar.seekRequested(time)
    }

    Item {
        id: band
        width: parent.width
        height: 4
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            objectName: "track"
            anchors.fill: parent
            radius: 2
            color: Qt.rgba(Colors.secondary.r, Colors.secondary.g, Colors.secondary.b, 0.25)
        }
        Rectangle {
            objectName: "buffered"
            visible: model.bufferedFraction > 0
            width: band.width * model.bufferedFraction
            height: parent.height
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.32)
            Behavior on width { NumberAnimation { duration: 400; easing: QuickFade.easing } }
        }
        Rectangle {
            objectName: "played"
            width: band.width * model.playedFraction
            height: parent.height
            radius: 2
            color: Colors.accent
        }
    }

    Rectangle {
        id: thumb
        objectName: "thumb"
        property real diameter: model.dragging ? 13 : 10
        width: diameter
        height: diameter
        radius: diameter / 2
        x: bar.width * model.playedFraction - diameter / 2
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        border.color: Qt.rgba(0, 0, 0, 0.4)
        border.width: 0.5
        Behavior on diameter { NumberAnimation { duration: 120; easing: QuickFade.easing } }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => model.move(mouse.x, bar.width)
        onPositionChanged: mouse => {
            if (pressed)
                model.move(mouse.x, bar.width)
        }
        onReleased: mouse => model.release(mouse.x, bar.width)
        onCanceled: model.cancel()
    }
}
