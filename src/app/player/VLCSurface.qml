import QtQuick
import QtMultimedia

// libVLC's picture: the container takes this item's size as its bounds and lays the surface out in
// it; the picture is drawn stretched into the surface's frame and cropped to the item.
Item {
    id: root

    // The engine's video surface and its container (VLCVideoSurface, VLCMacVideoContainer).
    property var surface
    property var container
    readonly property alias output: output

    clip: true

    function syncBounds() {
        if (root.container)
            root.container.bounds = Qt.size(root.width, root.height)
    }
    function attach() {
        if (root.surface)
            root.surface.videoSink = output.videoSink
    }

    onWidthChanged: syncBounds()
    onHeightChanged: syncBounds()
    onContainerChanged: syncBounds()
    onSurfaceChanged: attach()
    Component.onCompleted: {
        syncBounds()
        attach()
    }

    VideoOutput {
        id: output
        objectName: "vlcOutput"
        fillMode: VideoOutput.Stretch
        x: root.surface ? root.surface.frame.x : 0
        y: root.surface ? root.surface.frame.y : 0
        width: root.surface ? root.surface.frame.width : root.width
        height: root.surface ? root.surface.frame.height : root.height
    }
}
