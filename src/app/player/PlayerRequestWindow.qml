import QtQuick
import QtQuick.Window
import Nabrio

// A separate player window for one request, titled with it, playing it in the standalone player;
// without a request it says "Sin contenido".
Window {
    id: playerWindow
    objectName: "playerWindow"

    property string requestTitle
    property bool hasRequest: false
    property var request

    title: hasRequest ? requestTitle : qsTr("Sin contenido")
    width: 1280
    height: 720
    minimumWidth: hasRequest ? 640 : 480
    minimumHeight: hasRequest ? 380 : 270
    color: Colors.dark.backgroundBottom

    Loader {
        anchors.fill: parent
        active: playerWindow.hasRequest
        sourceComponent: StandalonePlayerWindow {
            request: playerWindow.request
        }
    }

    Text {
        objectName: "playerWindowTitle"
        visible: !playerWindow.hasRequest
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: playerWindow.title
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 20
        color: Colors.dark.primary
    }
}
