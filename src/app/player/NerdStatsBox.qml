import QtQuick
import QtQuick.Controls
import Nabrio

// The statistics box: a header with its close button, then one key-value row per line
// (maps of "key" and "value", in the given order).
Rectangle {
    id: box

    property var lines: []

    signal closeRequested()

    width: 250
    implicitHeight: column.implicitHeight + 20
    height: implicitHeight
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.62)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
        spacing: 2

        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, closeButton.implicitHeight) + 3
            Text {
                id: header
                objectName: "statsHeader"
                text: qsTr("ESTADÍSTICAS")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 8
                font.weight: Font.DemiBold
                font.family: "monospace"
                font.letterSpacing: 0.6
            }
            AbstractButton {
                id: closeButton
                objectName: "statsClose"
                anchors.right: parent.right
                implicitWidth: 12
                implicitHeight: 12
                contentItem: SymbolIcon {
                    name: "xmark"
                    color: Qt.rgba(1, 1, 1, 0.6)
                    size: 8
                }
                onClicked: box.closeRequested()
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Ocultar las estadísticas")
            }
        }
        Repeater {
            objectName: "statsRows"
            model: box.lines
            Row {
                required property var modelData
                spacing: 6
                Text {
                    width: 74
                    text: modelData.key
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 10
                }
                Text {
                    width: column.width - 80
                    text: modelData.value
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: 10
                }
            }
        }
    }
}
