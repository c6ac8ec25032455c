import QtQuick
import Nabrio

// A small dark badge while playback stalls to fill its buffer; clicks pass through it.
Rectangle {
    id: badge

    property real buffered: 0
    property bool showsBuffer: false

    enabled: false
    implicitWidth: column.implicitWidth + 40
    implicitHeight: column.implicitHeight + 32
    width: implicitWidth
    height: implicitHeight
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.55)

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 8
        StageSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 24
            running: badge.visible
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Cargando…")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 11
            font.weight: Font.Medium
        }
        Text {
            objectName: "badgeBuffer"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: badge.showsBuffer
            text: AppStore.languageRevision >= 0 ? OverlayRules.badgeText(badge.buffered) : ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 9
            font.family: "monospace"
        }
    }
}
