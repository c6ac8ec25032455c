import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Nabrio IPTV Player"
    width: 1400
    height: 880
    minimumWidth: 1000
    minimumHeight: 640
    visible: true
    color: "#15171c"

    Label {
        anchors.centerIn: parent
        text: "Nabrio IPTV Player"
        color: "#f2f2f2"
        font.pixelSize: 28
        textFormat: Text.PlainText
    }
}
