import QtQuick
import QtQuick.Controls
import Nabrio

// Every menu of the program: drawn in the program's colours, and tells the hub when it opens and
// closes, so that views which hide their controls keep them while a menu is up.
Menu {
    id: menu

    // Whether the hub was told this menu is open; a menu destroyed while open still reports
    // closing, so the hub never waits for a menu that is gone.
    property bool hubToldOpen: false

    function tellOpened() {
        if (hubToldOpen)
            return
        hubToldOpen = true
        Notifications.noteMenuOpened()
    }
    function tellClosed() {
        if (!hubToldOpen)
            return
        hubToldOpen = false
        Notifications.noteMenuClosed()
    }

    onOpened: tellOpened()
    onClosed: tellClosed()
    Component.onDestruction: tellClosed()

    padding: 4

    // Entries made from actions; entries written out use AppMenuItem.
    delegate: AppMenuItem { }

    background: Rectangle {
        implicitWidth: 200
        radius: 6
        color: Colors.card
        border.color: Colors.border
    }
}
