import QtQuick
import QtQuick.Controls
import Nabrio

// A segmented picker of the settings, sized to its content: one segment per title, the chosen one
// filled. Choosing a segment reports its index through `picked`.
Rectangle {
    id: segments

    property var titles: []
    property int chosen: -1

    signal picked(int index)

    implicitWidth: strip.implicitWidth + 4
    implicitHeight: strip.implicitHeight + 4
    radius: 8
    color: Colors.field
    border.color: Colors.border
    border.width: 1

    Row {
        id: strip
        x: 2
        y: 2

        Repeater {
            model: segments.titles
            delegate: AbstractButton {
                id: segment
                required property string modelData
                required property int index
                objectName: "settingsSegment"
                hoverEnabled: false
                focusPolicy: Qt.TabFocus
                checkable: false
                leftPadding: 10
                rightPadding: 10
                topPadding: 4
                bottomPadding: 4
                text: modelData
                Accessible.name: modelData
                onClicked: segments.picked(index)
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: segment.index === segments.chosen ? "white" : Colors.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 6
                    color: segment.index === segments.chosen ? Colors.accent : "transparent"
                }
            }
        }
    }
}
