import QtQuick
import QtQuick.Controls
import Nabrio

// The large pill button that sits on artwork: solid white with black text for the main action
// (`prominent`), translucent white with white text for the others. The whole pill, paddings
// included, takes the click.
AbstractButton {
    id: button

    property bool prominent: false
    property string symbol

    readonly property alias fillOpacity: fill.opacity

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    implicitHeight: 44
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: 22
    rightPadding: 22
    topPadding: 0
    bottomPadding: 0
    // The press scale follows the press at once; only the hover change is animated.
    scale: pressed ? 0.97 : 1
    Accessible.name: text

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.symbol.length > 0
                name: button.symbol
                color: textItem.color
                size: 14
            }
            Text {
                id: textItem
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: button.prominent ? Font.Bold : Font.DemiBold
                color: button.prominent ? "black" : "white"
            }
        }
    }

    background: Rectangle {
        id: fill
        objectName: "heroButtonFill"
        radius: 10
        color: "white"
        opacity: HeroButtonStyle.fillOpacity(button.prominent, button.hovered)

        Behavior on opacity {
            NumberAnimation {
                duration: HeroButtonStyle.hoverDuration
                easing: HeroButtonStyle.hoverEasing
            }
        }
    }
}
