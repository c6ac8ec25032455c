import QtQuick
import Nabrio

// "Abrir en una ventana nueva": opens a separate player window for `request` (a PlaybackRequest
// its caller built) and leaves the main window as it is.
CardButton {
    objectName: "openInWindow"

    property var request

    title: qsTr("Abrir en una ventana nueva")
    symbol: "macwindow"
    onClicked: PlayerWindows.open(request)
}
