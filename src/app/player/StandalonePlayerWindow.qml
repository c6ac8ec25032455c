import QtQuick
import Nabrio

// The content of a separate player window: the player screen with its header and without the
// stage buttons, the pointer's activity reaching the chrome's automatic hiding.
Item {
    id: content
    objectName: "standalonePlayer"

    property var request
    readonly property alias screen: screen

    PlayerScreen {
        id: screen
        anchors.fill: parent
        request: content.request
        showsHeader: true
        stageButtons: false
    }

    StageMouseTracking {
        anchors.fill: parent
    }
}
