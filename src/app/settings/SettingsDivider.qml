import QtQuick
import QtQuick.Layouts
import Nabrio

// The faint line between two settings rows.
Rectangle {
    Layout.fillWidth: true
    implicitWidth: 100
    implicitHeight: 1
    color: Colors.separator
    opacity: 0.4
}
