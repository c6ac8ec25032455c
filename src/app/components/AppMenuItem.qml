import QtQuick
import QtQuick.Controls
import Nabrio

// One entry of an AppMenu, in the program's colours.
MenuItem {
    id: entry

    implicitHeight: 26

    contentItem: Text {
        leftPadding: entry.checkable ? 18 : 4
        rightPadding: entry.subMenu ? 14 : 4
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        color: !entry.enabled ? Colors.tertiary : entry.highlighted ? "white" : Colors.primary
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    indicator: SymbolIcon {
        x: entry.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        size: 11
        visible: entry.checkable && entry.checked
        name: "checkmark"
        color: entry.highlighted ? "white" : Colors.primary
    }
    arrow: SymbolIcon {
        x: entry.width - width - entry.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        size: 10
        visible: entry.subMenu !== null
        name: "chevron.right"
        color: entry.highlighted ? "white" : Colors.secondary
    }
    background: Rectangle {
        implicitWidth: 200
        radius: 4
        color: entry.highlighted && entry.enabled ? Colors.accent : "transparent"
    }
}
