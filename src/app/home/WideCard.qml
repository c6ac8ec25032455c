import QtQuick
import QtQuick.Controls
import Nabrio

// A 16:9 card of the home screen for a title with progress or a badge: the picture, the badge at
// the bottom right, the progress bar along the bottom, then the title and the subtitle. The whole
// card is one click target.
Item {
    id: card

    property string title
    property string subtitle
    property url art
    // Fraction watched, 0 to 1.
    property real progress: 0
    property string badge
    property string badgeSymbol
    property color badgeTint: Colors.accent

    signal activated()

    readonly property bool encima: hover.hovered

    implicitWidth: 300
    implicitHeight: block.height + 9 + texts.height

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: card.activated()
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: card.title

    Item {
        id: block
        objectName: "imageBlock"
        width: card.width
        height: HomeCards.wideImageHeight(card.width)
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
            url: card.art
            fill: true
            radius: 10
            fallbackSymbol: "play.rectangle"
            fallbackText: HomeCards.initials(card.title)
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            gradient: Gradient {
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
            }
        }
        Rectangle {
            objectName: "playDisc"
            anchors.centerIn: parent
            width: 46
            height: 46
            radius: 23
            color: Qt.rgba(1, 1, 1, 0.92)
            opacity: card.encima ? 1 : 0
            scale: card.encima ? 1 : 0.8
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation {
                    duration: HomeMotion.hoverDuration
                    easing: HomeMotion.hoverEasing
                }
            }
            Behavior on scale {
                NumberAnimation {
                    duration: HomeMotion.hoverDuration
                    easing: HomeMotion.hoverEasing
                }
            }

            SymbolIcon {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 2
                name: "play.fill"
                color: "black"
                size: 18
            }
        }
        Rectangle {
            objectName: "badge"
            visible: HomeCards.showsBadge(card.badge)
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            width: badgeRow.implicitWidth + 14
            height: badgeRow.implicitHeight + 6
            radius: height / 2
            color: card.badgeTint

            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 4

                SymbolIcon {
                    objectName: "badgeSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: HomeCards.showsBadgeSymbol(card.badge, card.badgeSymbol)
                    name: card.badgeSymbol
                    color: "white"
                    size: 9
                }
                Text {
                    objectName: "badgeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.badge
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
        }
        EPGProgressBar {
            id: bar
            objectName: "progressBar"
            visible: HomeCards.showsProgress(card.progress)
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 4
            valor: card.width > 0 ? HomeCards.progressFill(card.width, card.progress) / card.width : 0
            cornerRadius: 10
            frameHeight: block.height
            trackColor: Qt.rgba(1, 1, 1, 0.22)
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

    Column {
        id: texts
        anchors.top: block.bottom
        anchors.topMargin: 9
        width: card.width
        spacing: 3

        Text {
            objectName: "title"
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Colors.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "subtitle"
            width: parent.width
            text: card.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Colors.secondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
