import QtQuick
import QtQuick.Controls
import Nabrio

// An empty multi-view slot: a dashed frame (accent and 2 px when active), its number and a hint;
// a click selects it.
Item {
    id: empty
    objectName: "emptySlot"

    property int index: 0
    property bool isActive: false
    property var onSelect: null
    property MultiViewModel texts

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Colors.field
    }

    // The dashed frame, drawn inside the rounded shape.
    Canvas {
        id: frame
        objectName: "emptySlotFrame"
        anchors.fill: parent
        readonly property real lineWidth: empty.isActive ? 2 : 1
        readonly property color lineColor: empty.isActive ? Colors.accent : Colors.border
        onLineWidthChanged: requestPaint()
        onLineColorChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const inset = lineWidth / 2
            const r = 12 - inset
            ctx.lineWidth = lineWidth
            ctx.strokeStyle = lineColor
            ctx.setLineDash([5 / lineWidth, 4 / lineWidth])
            ctx.beginPath()
            ctx.roundedRect(inset, inset, width - lineWidth, height - lineWidth, r, r)
            ctx.stroke()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 7

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "plus.rectangle.on.rectangle"
            color: Colors.tertiary
            size: 20
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.texts && empty.texts.layout >= 0 ? empty.texts.emptyTitle(empty.index) : ""
            textFormat: Text.PlainText
            color: Colors.secondary
            font.pixelSize: 11
            font.weight: Font.Medium
        }

        Text {
            objectName: "emptySlotHint"
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.texts && empty.texts.layout >= 0 ? empty.texts.emptyHint(empty.isActive) : ""
            textFormat: Text.PlainText
            color: Colors.tertiary
            font.pixelSize: 10
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: if (empty.onSelect) empty.onSelect()
    }

    ToolTip.visible: area.containsMouse
    ToolTip.delay: ToolTips.delay
    ToolTip.text: empty.texts && empty.texts.layout >= 0 ? empty.texts.emptyHelp(empty.index) : ""
}
