import QtQuick
import QtMultimedia

// libVLC's picture: the container takes this item's size as its bounds and lays the surface out in
// it; the picture is drawn stretched into the surface's frame and cropped to the item. The surface
// moves between containers (the stage's and the mini player's): the item that holds it gives it its
// sink, so the picture shows at once wherever the surface goes.
Item {
    id: root

    // The engine's video surface and its container (VLCVideoSurface, VLCMacVideoContainer).
    property var surface
    property var container
    readonly property alias output: output
    readonly property bool holdsSurface: root.surface && root.container ? root.surface.holder === root.container : false

    clip: true

    function syncBounds() {
        if (root.container)
            root.container.bounds = Qt.size(root.width, root.height)
    }
    function attach() {
        if (root.surface && root.holdsSurface)
            root.surface.videoSink = output.videoSink
    }

    onWidthChanged: syncBounds()
    onHeightChanged: syncBounds()
    onContainerChanged: {
        if (root.container)
            root.container.view = root
        syncBounds()
        attach()
    }
    onSurfaceChanged: attach()
    onHoldsSurfaceChanged: attach()
    Component.onCompleted: {
        if (root.container)
            root.container.view = root
        syncBounds()
        attach()
    }

    VideoOutput {
        id: output
        objectName: "vlcOutput"
        fillMode: VideoOutput.Stretch
        visible: root.holdsSurface
        x: root.surface ? root.surface.frame.x : 0
        y: root.surface ? root.surface.frame.y : 0
        width: root.surface ? root.surface.frame.width : root.width
        height: root.surface ? root.surface.frame.height : root.height
    }
}
