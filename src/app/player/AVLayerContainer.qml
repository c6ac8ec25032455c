import QtQuick
import QtMultimedia
import Nabrio

// The platform player's picture on a black ground, fitted as the settings say, and offered
// to picture-in-picture while it is in the scene.
Rectangle {
    id: root

    property QtObject controller
    property string fit: "fit"
    readonly property alias host: host

    color: "black"

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: host.fillMode
    }

    VideoHost {
        id: host
        anchors.fill: parent
        controller: root.controller
        videoSink: output.videoSink
        fit: root.fit
        registersForPictureInPicture: true
    }
}
