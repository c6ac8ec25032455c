import QtQuick
import QtQuick.Controls
import Nabrio

// The gear of the transport bar with its badge, and the settings menu it opens. The entries come
// from the bar's model and are rebuilt each time the menu opens.
AbstractButton {
    id: gear

    required property TransportBarModel model
    readonly property alias menu: menu

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitWidth: label.implicitWidth + 12
    implicitHeight: (model.compact ? 10 : 11) + 8

    ToolTip.visible: hovered && !menu.visible
    ToolTip.delay: ToolTips.delay
    ToolTip.text: gear.model.element["settings"] ? gear.model.element["settings"].help : ""

    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 4

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "gearshape.fill"
                size: gear.model.compact ? 10 : 11
                color: Colors.isDark ? "white" : Colors.primary
            }
            Text {
                objectName: "gearBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: gear.model.gearBadge
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: Colors.isDark ? "white" : Colors.primary
            }
        }
    }
    background: Item { }

    onClicked: {
        if (menu.visible) {
            menu.close()
            return
        }
        gear.rebuild()
        menu.popup(gear, 0, gear.height)
    }

    // Empties a menu and fills it with the entries, submenus included.
    function fill(target: AppMenu, entries: var) {
        while (target.count > 0) {
            const old = target.takeItem(0)
            if (old)
                old.destroy()
        }
        for (let i = 0; i < entries.length; ++i) {
            const entry = entries[i]
            if (entry.divider) {
                target.addItem(dividerComponent.createObject(null))
            } else if (entry.entries.length > 0) {
                const sub = submenuComponent.createObject(null, { title: entry.title })
                gear.fill(sub, entry.entries)
                target.addMenu(sub)
            } else {
                target.addItem(entryComponent.createObject(null, {
                    text: entry.title,
                    action_: entry.action,
                    enabled: entry.enabled,
                    checkable: entry.checked,
                    checked: entry.checked
                }))
            }
        }
    }
    function rebuild() {
        while (menu.count > 0) {
            const old = menu.takeItem(0)
            if (old)
                old.destroy()
        }
        gear.fill(menu, gear.model.gearEntries)
    }

    AppMenu {
        id: menu
        objectName: "gearMenu"
    }

    Component {
        id: entryComponent
        AppMenuItem {
            property string action_
            onTriggered: gear.model.activateGear(action_)
        }
    }
    Component {
        id: submenuComponent
        AppMenu { }
    }
    Component {
        id: dividerComponent
        MenuSeparator {
            contentItem: Rectangle {
                implicitHeight: 1
                color: Colors.separator
            }
        }
    }
}
