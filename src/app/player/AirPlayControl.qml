import QtQuick
import QtQuick.Controls
import Nabrio

// The AirPlay button of the transport bar. This system offers no AirPlay route, so the button
// (and the settings menu's "AirPlay…" entry) opens the advice to mirror the screen instead.
TransportBarButton {
    id: control

    readonly property alias advice: advice

    function request() {
        advice.open()
    }

    onClicked: request()

    Popup {
        id: advice
        objectName: "airPlayAdvice"
        y: control.height + 4
        x: Math.round((control.width - width) / 2)
        padding: 14
        width: 260 + 2 * padding
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            radius: 8
            color: Colors.card
            border.color: Colors.border
        }
        contentItem: Text {
            objectName: "airPlayAdviceText"
            width: 260
            text: qsTr("Este formato no se puede enviar por AirPlay. Duplica la pantalla desde los ajustes de pantalla del sistema.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: 12
            color: Colors.primary
        }
    }
}
