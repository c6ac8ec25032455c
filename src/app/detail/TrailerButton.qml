import QtQuick
import QtQuick.Controls
import Nabrio

// "Ver tráiler": opens the trailer sheet for the title's keys.
AbstractButton {
    id: button

    property string title
    property var keys: []
    readonly property alias sheet: trailerSheet

    implicitWidth: label.implicitWidth + 40
    implicitHeight: 44
    hoverEnabled: true

    TrailerButtonModel {
        id: helper
        title: button.title
        languageRevision: AppStore.languageRevision
    }

    ToolTip.visible: hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: helper.toolTip
    Accessible.name: helper.accessibleName

    onClicked: trailerSheet.open()

    background: Rectangle {
        radius: 10
        color: Qt.rgba(1, 1, 1, button.pressed ? 0.26 : 0.18)
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "play.rectangle.fill"
                color: "white"
                size: 15
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Ver tráiler")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                maximumLineCount: 1
            }
        }
    }

    TrailerSheet {
        id: trailerSheet
        parent: Overlay.overlay
        title: button.title
        keys: button.keys
    }
}
