import QtQuick
import Nabrio

// The backdrop of a title's banner: the picture, sharp when it is a real landscape backdrop,
// else enlarged, blurred and dimmed, under a scrim from the left and one from the top and the
// bottom that keep the texts readable. Fills the size it is given.
Item {
    id: backdrop

    property url url
    property bool sharp: true

    readonly property alias geometry: geometry

    clip: true

    HeroBackdropGeometry {
        id: geometry
        areaWidth: backdrop.width
        areaHeight: backdrop.height
        sharp: backdrop.sharp
        address: backdrop.url
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.stage
    }

    RemoteImage {
        objectName: "backdropPicture"
        visible: geometry.showsPicture
        x: 0
        y: geometry.pictureY
        width: backdrop.width
        height: geometry.pictureHeight
        url: backdrop.url
        fill: true
        fallbackSymbol: "photo"
        symbolColor: Qt.rgba(1, 1, 1, 0.35)
        blur: geometry.blur
        opacity: geometry.pictureOpacity
    }

    Rectangle {
        objectName: "leadingScrim"
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(Colors.stage.r, Colors.stage.g, Colors.stage.b, 0.95) }
            GradientStop { position: 0.32; color: Qt.rgba(Colors.stage.r, Colors.stage.g, Colors.stage.b, 0.7) }
            GradientStop { position: 0.68; color: Qt.rgba(Colors.stage.r, Colors.stage.g, Colors.stage.b, 0) }
        }
    }

    Rectangle {
        objectName: "verticalScrim"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(Colors.stage.r, Colors.stage.g, Colors.stage.b, 0.55) }
            GradientStop { position: 0.22; color: Qt.rgba(Colors.stage.r, Colors.stage.g, Colors.stage.b, 0) }
            GradientStop { position: 0.55; color: Qt.rgba(Colors.stage.r, Colors.stage.g, Colors.stage.b, 0) }
            GradientStop { position: 0.85; color: Qt.rgba(Colors.stage.r, Colors.stage.g, Colors.stage.b, 0.75) }
            GradientStop { position: 1; color: Colors.backgroundTop }
        }
    }
}
