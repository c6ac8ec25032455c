import QtQuick
import Nabrio

// A round photo of a person, or the initials of the name on its tint.
Item {
    id: avatar

    property alias name: helper.name
    property alias photo: helper.photo
    property real size: 54
    readonly property alias avatarModel: helper

    implicitWidth: size
    implicitHeight: size

    PersonAvatarModel {
        id: helper
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: helper.tint
    }

    Text {
        objectName: "initials"
        anchors.centerIn: parent
        visible: !picture.hasPicture
        text: helper.initials
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: Math.max(1, Math.round(avatar.size * 0.32))
        font.bold: true
    }

    RoundedPicture {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        radius: width / 2
        address: helper.shownPhoto
        fill: true
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
}
