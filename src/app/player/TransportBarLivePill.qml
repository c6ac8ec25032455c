import QtQuick
import QtQuick.Controls
import Nabrio

// The live pill of the time-shift timeline: red at the live edge (and then disabled), grey behind it.
AbstractButton {
    id: pill

    property bool atLiveEdge: false
    property string help

    enabled: !atLiveEdge
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitWidth: content.implicitWidth + 14
    implicitHeight: content.implicitHeight + 6

    ToolTip.visible: hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: help

    background: Rectangle {
        radius: 5
        color: pill.atLiveEdge ? Qt.rgba(Colors.red.r, Colors.red.g, Colors.red.b, 0.9)
                               : Qt.rgba(Colors.secondary.r, Colors.secondary.g, Colors.secondary.b, 0.14)
    }
    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 4

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 5
                height: 5
                radius: 2.5
                color: pill.atLiveEdge ? Colors.red : Colors.secondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("EN DIRECTO")
                textFormat: Text.PlainText
                font.pixelSize: 9
                font.weight: Font.DemiBold
                font.letterSpacing: 0.4
                color: pill.atLiveEdge ? "white" : Colors.secondary
            }
        }
    }
}
