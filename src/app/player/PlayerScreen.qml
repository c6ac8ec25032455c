import QtQuick
import Nabrio

// The player of one title or channel: chooses the engine before any stage exists, then shows the
// platform stage, the libVLC stage, or the installation panel when libVLC cannot start here.
Item {
    id: screen
    objectName: "playerScreen"

    property var request
    property bool showsHeader: true
    property var onSwitchFormat: null
    property bool stageButtons: true
    // Previous and next episode; none for a movie or a channel.
    property PlayerNavigation navigation: null
    readonly property alias host: host
    readonly property alias stage: loader.item

    PlayerHostModel {
        id: host
        request: screen.request
        followsSetting: true
    }

    Component.onCompleted: host.appear()

    Loader {
        id: loader
        anchors.fill: parent
        active: host.chosen
        sourceComponent: host.engine === "vlc" ? vlcStage : (host.engine === "needsVLC" ? install : avkitStage)
    }

    Component {
        id: avkitStage
        AVKitStage {
            request: screen.request
            navigation: screen.navigation
            config: host.screenConfig(screen.showsHeader, screen.onSwitchFormat, screen.stageButtons)
            onNeedsOtherEngine: host.handOver()
        }
    }

    Component {
        id: vlcStage
        VLCStage {
            request: screen.request
            navigation: screen.navigation
            config: host.screenConfig(screen.showsHeader, screen.onSwitchFormat, screen.stageButtons)
        }
    }

    Component {
        id: install
        Rectangle {
            color: Colors.windowBackground
            InstallVLCView {
                objectName: "playerInstallVLC"
                anchors.fill: parent
                url: host.url
            }
        }
    }
}
