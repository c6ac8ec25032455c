import QtQuick
import QtQuick.Controls
import Nabrio

// The opened title: its name and a way back (also Escape). The full detail comes later.
FocusScope {
    id: detail
    objectName: "detailScreen"

    property string title

    signal back()

    focus: true
    Keys.onEscapePressed: detail.back()
    // Escape works as soon as the title opens, whatever had the keyboard before.
    Component.onCompleted: forceActiveFocus()

    Button {
        id: backButton
        objectName: "detailBack"
        x: 24
        y: 24
        text: qsTr("Volver")
        onClicked: detail.back()
    }

    Text {
        anchors.top: backButton.bottom
        anchors.topMargin: 16
        anchors.left: backButton.left
        anchors.right: parent.right
        anchors.rightMargin: 24
        text: detail.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 26
        font.weight: Font.Bold
        color: Colors.primary
    }
}
