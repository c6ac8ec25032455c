import QtQuick
import QtQuick.Controls
import Nabrio

// One tab of the top bar: its title is its tooltip; a click runs `activated`.
Item {
    id: tab

    property string title
    property string symbol
    property bool selected: false
    property bool compact: false
    property string badge

    signal activated()

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: title

    NavTabLabel {
        id: label
        anchors.fill: parent
        title: tab.title
        symbol: tab.symbol
        selected: tab.selected
        compact: tab.compact
        badge: tab.badge
        hovering: hover.hovered
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: tab.activated()
    }

    ToolTip.visible: hover.hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: title
}
