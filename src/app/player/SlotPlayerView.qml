import QtQuick
import Nabrio

// One filled multi-view slot: the engine choice (the setting does not reach a running slot), a
// compact stage, and the frame that marks the active slot. A click anywhere activates the slot.
Item {
    id: slot
    objectName: "slotPlayerView"

    property var request
    property bool isActive: false
    property bool isMuted: false
    property var onActivate: null
    property var onClose: null
    readonly property alias host: host
    readonly property alias stage: loader.item

    PlayerHostModel {
        id: host
        request: slot.request
        followsSetting: false
    }

    Component.onCompleted: host.appear()

    Item {
        id: clipper
        anchors.fill: parent
        layer.enabled: true
        clip: true

        Loader {
            id: loader
            anchors.fill: parent
            // One binding, so the first stage built is the chosen one: nothing loads twice.
            sourceComponent: !host.chosen ? null
                           : host.engine === "vlc" ? vlcStage : (host.engine === "needsVLC" ? install : avkitStage)
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.DragThreshold
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onTapped: if (slot.onActivate) slot.onActivate()
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.color: slot.isActive ? Colors.accent : Colors.border
        border.width: slot.isActive ? 2 : 1
    }

    Component {
        id: avkitStage
        AVKitStage {
            request: slot.request
            config: host.slotConfig(slot.isActive, slot.isMuted, slot.onActivate, slot.onClose, function() { AppStore.toggleLiveFormat() })
            onNeedsOtherEngine: host.handOver()
        }
    }

    Component {
        id: vlcStage
        VLCStage {
            request: slot.request
            config: host.slotConfig(slot.isActive, slot.isMuted, slot.onActivate, slot.onClose, function() { AppStore.toggleLiveFormat() })
        }
    }

    Component {
        id: install
        Rectangle {
            color: Colors.windowBackground
            InstallVLCView {
                objectName: "slotInstallVLC"
                anchors.fill: parent
                url: host.url
                compact: true
            }
        }
    }
}
