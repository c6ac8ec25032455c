import QtQuick
import QtQuick.Controls
import Nabrio

// A settings row whose accessory is a switch. The switch shows `isOn`; flipping it reports the
// new value through `switched` and then shows `isOn` again, so a change the owner refuses (or
// puts off, behind the PIN) springs back.
SettingsRow {
    id: toggle

    property bool isOn: false
    readonly property alias control: control

    signal switched(bool on)

    SettingsSwitch {
        id: control
        checked: toggle.isOn
        enabled: toggle.enabled
        onToggled: {
            const on = control.checked
            toggle.switched(on)
            control.checked = Qt.binding(function() { return toggle.isOn })
        }
    }
}
