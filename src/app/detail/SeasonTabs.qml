import QtQuick
import Nabrio

// The strip of season tabs of the series overview. A click asks for that season; the page
// changes the selection.
Flickable {
    id: strip

    property SeasonTabsModel tabs

    signal select(string seasonID)

    implicitHeight: 38
    contentWidth: tabRow.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: tabRow
        y: 2
        spacing: 8

        Repeater {
            model: strip.tabs
            delegate: Rectangle {
                id: tab
                required property string seasonID
                required property string name
                required property bool selected

                objectName: "seasonTab_" + seasonID
                width: label.implicitWidth + 32
                height: 34
                radius: height / 2
                color: tab.selected ? "white" : Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.08)
                border.width: 1
                border.color: tab.selected ? "transparent" : Colors.border

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: tab.name
                    textFormat: Text.PlainText
                    color: tab.selected ? "black" : Colors.primary
                    font.pixelSize: 14
                    font.weight: tab.selected ? Font.Bold : Font.Medium
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: strip.select(tab.seasonID)
                }
            }
        }
    }
}
