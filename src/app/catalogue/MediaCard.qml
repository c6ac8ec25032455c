import QtQuick
import QtQuick.Controls
import Nabrio

// The card of one catalogue entry: an artwork tile with its badges, the favourite heart and
// the programme on air, and a caption of one or two lines. The container handles the click on
// the card; the heart handles its own. `item` comes from MediaListModel.itemAt(row).
Item {
    id: card

    property var item
    // A fixed width; without one the card takes the width it is given.
    property real fixedWidth: -1
    readonly property alias cardModel: helper
    readonly property bool hovering: hover.hovered

    implicitWidth: fixedWidth > 0 ? fixedWidth : 160
    implicitHeight: tile.height + 7 + caption.height

    MediaCardModel {
        id: helper
        item: card.item
    }

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: shadow
        x: tile.x
        y: tile.y + (card.hovering ? 5 : 2)
        width: tile.width
        height: tile.height
        radius: 12
        color: "black"
        opacity: card.hovering ? 0.10 : 0.05
        Behavior on opacity {
            NumberAnimation {
                duration: QuickFade.duration
                easing: QuickFade.easing
            }
        }
    }

    Rectangle {
        id: tile
        objectName: "tile"
        width: card.width
        height: helper.tall ? 196 : 104
        radius: 12
        color: Colors.card
        clip: true

        RemoteImage {
            objectName: "artwork"
            anchors.fill: parent
            url: helper.logo
            fill: helper.tall
            fallbackSymbol: helper.fallbackSymbol
            fallbackText: helper.initials
            insets: helper.tall ? 0 : 16
            radius: 12
            posterFallback: helper.posterFallback
        }

        Rectangle {
            objectName: "hoverVeil"
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.32)
            opacity: card.hovering ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation {
                    duration: QuickFade.duration
                    easing: QuickFade.easing
                }
            }

            SymbolIcon {
                anchors.centerIn: parent
                name: "play.circle.fill"
                color: "white"
                size: 30
            }
        }

        LiveBadge {
            x: 7
            y: 7
            visible: helper.liveStream
            compact: true
        }
        YearBadge {
            x: 7
            y: 7
            visible: !helper.liveStream && year.length > 0
            year: helper.year
        }

        Rectangle {
            objectName: "qualityTag"
            visible: helper.qualityTag.length > 0
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 7
            width: qualityText.implicitWidth + 10
            height: qualityText.implicitHeight + 4
            radius: 4
            color: Qt.rgba(0, 0, 0, 0.55)

            Text {
                id: qualityText
                anchors.centerIn: parent
                text: helper.qualityTag
                textFormat: Text.PlainText
                font.pixelSize: 8
                font.bold: true
                color: "white"
            }
        }

        EPGProgressBar {
            objectName: "guideProgress"
            visible: helper.onAir
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            valor: helper.progress
            cornerRadius: 12
            frameHeight: tile.height
        }

        RoundButton {
            id: heart
            objectName: "favoriteButton"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            width: 22
            height: 22
            padding: 0
            flat: true
            visible: helper.favorite || card.hovering
            opacity: visible ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: QuickFade.duration
                    easing: QuickFade.easing
                }
            }
            background: Rectangle {
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.45)
            }
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    name: helper.favorite ? "heart.fill" : "heart"
                    color: helper.favorite ? "#ff2d78" : "white"
                    size: 10
                }
            }
            ToolTip.visible: hovered
            ToolTip.delay: ToolTips.delay
            ToolTip.text: helper.favoriteToolTip
            onClicked: helper.toggleFavorite()
        }
    }

    Rectangle {
        objectName: "border"
        anchors.fill: tile
        radius: 12
        color: "transparent"
        border.width: card.hovering ? 1.5 : 1
        border.color: card.hovering ? Colors.accent : Colors.border
    }

    Column {
        id: caption
        objectName: "caption"
        anchors.top: tile.bottom
        anchors.topMargin: 7
        width: card.width
        height: helper.tall ? 34 : 30
        spacing: 1

        Text {
            objectName: "name"
            width: parent.width
            text: helper.name
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Colors.primary
            wrapMode: Text.Wrap
            maximumLineCount: helper.tall ? 2 : 1
            elide: Text.ElideRight
        }
        Text {
            id: secondLine
            objectName: "secondLine"
            width: parent.width
            visible: helper.secondLine.length > 0
            text: helper.secondLine
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: helper.onAir ? Font.Medium : Font.Normal
            color: helper.onAir ? Colors.accent : Colors.secondary
            maximumLineCount: 1
            elide: Text.ElideRight

            HoverHandler {
                id: lineHover
                enabled: helper.onAir
            }
            ToolTip.visible: lineHover.hovered && helper.onAir
            ToolTip.delay: ToolTips.delay
            ToolTip.text: helper.onAirToolTip
        }
    }

    // The guide is asked for only while the card is on screen; a pooled or reused card in a
    // grid withdraws and asks again.
    Component.onCompleted: helper.appear()
    Component.onDestruction: helper.disappear()
    ListView.onPooled: helper.disappear()
    ListView.onReused: helper.appear()
    GridView.onPooled: helper.disappear()
    GridView.onReused: helper.appear()
}
