import QtQuick
import QtQuick.Controls
import Nabrio

// A 2:3 poster card of one catalogue entry: its poster (or its metadata poster), an optional
// badge beside the year badge at the top left, and its name. The whole card is one click target.
Item {
    id: card

    // A MediaItem.
    property var item
    property string badge

    signal activated()

    readonly property bool encima: hover.hovered
    readonly property alias cardItem: cardItem

    implicitWidth: 160
    implicitHeight: block.height + 8 + nameText.height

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
        id: block
        objectName: "posterBlock"
        width: card.width
        height: card.width * 1.5
        scale: card.encima ? 1.04 : 1

        Behavior on scale {
            NumberAnimation {
                duration: HomeMotion.hoverDuration
                easing: HomeMotion.hoverEasing
            }
        }

        // The shadow under the pointer.
        Rectangle {
            x: 0
            y: 6
            width: parent.width
            height: parent.height
            radius: 12
            color: "black"
            opacity: card.encima ? 0.35 : 0
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation {
                    duration: HomeMotion.hoverDuration
                    easing: HomeMotion.hoverEasing
                }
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
            fill: true
            radius: 10
            fallbackSymbol: cardItem.posterSymbol
            fallbackText: cardItem.initials
            posterFallback: card.item
        }
        Row {
            x: 8
            y: 8
            spacing: 4

            Rectangle {
                objectName: "badge"
                visible: HomeCards.showsBadge(card.badge)
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 6
                radius: 4
                color: Colors.accent

                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.badge
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.bold: true
                    font.letterSpacing: 0.4
                    color: "white"
                }
            }
            YearBadge {
                objectName: "yearBadge"
                anchors.verticalCenter: parent.verticalCenter
                year: cardItem.year
            }
        }
        Rectangle {
            objectName: "hoverBorder"
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: card.encima ? Qt.rgba(1, 1, 1, 0.85) : "transparent"
        }
    }

    Text {
        id: nameText
        objectName: "name"
        anchors.top: block.bottom
        anchors.topMargin: 8
        width: card.width
        text: cardItem.name
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: card.encima ? Colors.primary : Colors.secondary
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
