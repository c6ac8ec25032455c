import QtQuick
import QtQuick.Controls
import Nabrio

// The top bar's clock: time and short date in a capsule, the full date in its tooltip. Its texts
// are worked out again every 10 s from the moment it is made.
Rectangle {
    id: badge

    readonly property alias clock: clockText

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Colors.field
    border.width: 1
    border.color: Colors.border

    ClockText {
        id: clockText
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7

        Text {
            objectName: "clockTime"
            // The default font's digits are all one width, so the time does not jitter.
            anchors.verticalCenter: parent.verticalCenter
            text: clockText.time
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Colors.primary
        }
        Text {
            objectName: "clockDate"
            anchors.verticalCenter: parent.verticalCenter
            text: clockText.date
            font.pixelSize: 12
            color: Colors.secondary
        }
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered
    ToolTip.text: clockText.fullDate
}
