import QtQuick
import QtQuick.Controls
import Nabrio

// The card that offers the next episode as the current one ends, with its countdown.
Rectangle {
    id: card

    property string title
    property real secondsLeft: 0
    property real window: 0

    signal playNow()
    signal cancel()

    width: 290
    implicitHeight: column.implicitHeight + 28
    height: implicitHeight
    radius: 12
    color: Qt.rgba(0.1, 0.1, 0.12, 0.82)
    border.width: 1
    border.color: Colors.dark.border

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 10

        Text {
            text: qsTr("A CONTINUACIÓN")
            textFormat: Text.PlainText
            color: Colors.dark.secondary
            font.pixelSize: 9
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
        }
        Text {
            objectName: "promptTitle"
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Rectangle {
            width: parent.width
            height: 3
            radius: 1.5
            color: Qt.rgba(Colors.dark.secondary.r, Colors.dark.secondary.g, Colors.dark.secondary.b, 0.25)
            Rectangle {
                objectName: "promptFill"
                width: parent.width * OverlayRules.promptFraction(card.secondsLeft, card.window)
                height: parent.height
                radius: 1.5
                color: Colors.accent
            }
        }
        Row {
            spacing: 8
            AbstractButton {
                id: playNow
                objectName: "promptPlayNow"
                implicitWidth: playRow.implicitWidth + 24
                implicitHeight: playRow.implicitHeight + 14
                background: Rectangle {
                    radius: 7
                    color: Colors.accent
                }
                contentItem: Item {
                    Row {
                        id: playRow
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "play.fill"
                            color: "white"
                            size: 10
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Ver ahora")
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        Text {
                            objectName: "promptCountdown"
                            anchors.verticalCenter: parent.verticalCenter
                            text: OverlayRules.countdown(card.secondsLeft)
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.75)
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            font.family: "monospace"
                        }
                    }
                }
                onClicked: card.playNow()
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Pasar al episodio siguiente")
            }
            AbstractButton {
                objectName: "promptCancel"
                implicitWidth: cancelText.implicitWidth + 20
                implicitHeight: cancelText.implicitHeight + 14
                contentItem: Item {
                    Text {
                        id: cancelText
                        anchors.centerIn: parent
                        text: qsTr("Cancelar")
                        textFormat: Text.PlainText
                        color: Colors.dark.secondary
                        font.pixelSize: 12
                    }
                }
                onClicked: card.cancel()
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Quedarse en este episodio")
            }
        }
    }
}
