import QtQuick
import QtQuick.Controls
import Nabrio

// The home screen's banner of one featured title: caption, title, facts, plot, the progress of
// what is being resumed and two buttons over the title's backdrop. The whole banner is one click
// target: the information action when there is one, else the play action.
Item {
    id: hero

    // A HomeFeature.
    property var destacado
    // Whether the banner offers the information action (its secondary button and its click).
    property bool hasInfo: false

    signal play()
    signal info()

    readonly property alias presenter: presenter

    implicitWidth: 1100
    implicitHeight: 520
    height: 520
    clip: true

    HeroPresenter {
        id: presenter
        destacado: hero.destacado
        hasInfo: hero.hasInfo
    }

    HeroBackdrop {
        objectName: "backdrop"
        anchors.fill: parent
        url: presenter.backdropAddress
        sharp: presenter.sharp
    }

    MouseArea {
        objectName: "bannerArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: presenter.bannerOpensInfo ? hero.info() : hero.play()
    }

    Column {
        id: texto
        objectName: "texto"
        x: 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 44
        // At most 660 wide, and at least 20 of space after it within the insets.
        width: Math.max(0, Math.min(660, hero.width - 48 - 48 - 40 - 20))
        spacing: 14

        Text {
            objectName: "kicker"
            width: parent.width
            text: presenter.kicker
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 1.1
            color: Qt.rgba(1, 1, 1, 0.7)
            elide: Text.ElideRight
        }
        Text {
            objectName: "title"
            width: parent.width
            height: Math.min(implicitHeight, 2 * 66)
            text: presenter.name
            textFormat: Text.PlainText
            font.pixelSize: 54
            font.weight: Font.Black
            font.letterSpacing: -1
            wrapMode: Text.Wrap
            maximumLineCount: 2
            fontSizeMode: Text.Fit
            minimumPixelSize: 27
            elide: Text.ElideRight
            color: "white"
        }
        Text {
            objectName: "meta"
            visible: presenter.meta.length > 0
            width: parent.width
            text: presenter.meta
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.8)
            elide: Text.ElideRight
        }
        Text {
            objectName: "plot"
            visible: presenter.plot.length > 0
            width: Math.min(580, parent.width)
            text: presenter.plot
            textFormat: Text.PlainText
            font.pixelSize: 15
            lineHeightMode: Text.FixedHeight
            lineHeight: 21
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.82)
        }
        Row {
            objectName: "progressRow"
            visible: presenter.showsProgress
            spacing: 12

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: presenter.progressBarWidth
                height: 4

                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Qt.rgba(1, 1, 1, 0.22)
                }
                Rectangle {
                    objectName: "progressFill"
                    width: presenter.progressFill
                    height: 4
                    radius: 2
                    color: Colors.accent
                }
            }
            Text {
                objectName: "progressText"
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: presenter.progressText
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.75)
            }
        }
        Item {
            width: buttons.width
            height: buttons.height + 4

            Row {
                id: buttons
                y: 4
                spacing: 12

                HeroButton {
                    objectName: "playButton"
                    prominent: true
                    symbol: "play.fill"
                    text: presenter.textoBoton
                    ToolTip.visible: hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: presenter.playToolTip
                    onClicked: hero.play()
                }
                HeroButton {
                    objectName: "infoButton"
                    visible: presenter.bannerOpensInfo
                    symbol: "info.circle"
                    text: qsTr("Más información")
                    ToolTip.visible: hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: presenter.infoToolTip
                    onClicked: hero.info()
                }
            }
        }
    }
}
