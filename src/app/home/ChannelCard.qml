import QtQuick
import QtQuick.Controls
import Nabrio

// A 16:9 tile of one live channel: its logo centred on the card colour, the "EN DIRECTO" badge
// and its name. The whole card is one click target.
Item {
    id: card

    // A MediaItem.
    property var item

    signal activated()

    readonly property bool encima: hover.hovered
    readonly property alias cardItem: cardItem

    width: 240
    implicitWidth: 240
    implicitHeight: tile.height + 8 + nameText.height

    HomeCardItem {
        id: cardItem
        item: card.item
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: card.activated()
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: cardItem.name

    Item {
        id: tile
        objectName: "tile"
        width: 240
        height: 135
        scale: card.encima ? 1.03 : 1

        Behavior on scale {
            NumberAnimation {
                duration: HomeMotion.hoverDuration
                easing: HomeMotion.hoverEasing
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Colors.card
        }
        RemoteImage {
            objectName: "artwork"
            anchors.fill: parent
            url: cardItem.logo
            insets: 24
            fallbackSymbol: "play.tv"
            fallbackText: cardItem.initials
        }
        Rectangle {
            objectName: "liveBadge"
            x: 9
            y: 9
            width: liveText.implicitWidth + 12
            height: liveText.implicitHeight + 6
            radius: 4
            color: Colors.liveBadge

            Text {
                id: liveText
                objectName: "liveText"
                anchors.centerIn: parent
                text: qsTr("EN DIRECTO")
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 0.5
                color: "white"
            }
        }
        Rectangle {
            objectName: "border"
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: card.encima ? 2 : 1
            border.color: card.encima ? Qt.rgba(1, 1, 1, 0.85) : Colors.border
        }
    }

    Text {
        id: nameText
        objectName: "name"
        anchors.top: tile.bottom
        anchors.topMargin: 8
        width: 240
        text: cardItem.name
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Colors.primary
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
