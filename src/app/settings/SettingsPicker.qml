import QtQuick
import QtQuick.Controls
import Nabrio

// A pop-up picker drawn as a pill: the title of the selection and an up-down chevron. Its menu
// lists `options` in their order, each shown with `title(option)`, and marks the chosen one; a
// selection outside the options still shows its title and marks no entry. Choosing writes
// `selection` and reports it through `picked`.
AbstractButton {
    id: picker

    property var selection
    property var options: []
    property var title: function(option) { return String(option) }
    readonly property int chosenIndex: SettingsLook.chosenIndex(picker.options, picker.selection)
    readonly property alias menu: menu

    signal picked(var option)

    hoverEnabled: false
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: SettingsLook.opacity(enabled)

    onClicked: menu.popup(picker, 0, picker.height)

    contentItem: Row {
        spacing: 6

        Text {
            objectName: "settingsPickerLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: picker.title(picker.selection)
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Colors.primary
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            size: 9
            color: Colors.secondary
        }
    }

    background: SettingsPill { }

    AppMenu {
        id: menu
        objectName: "settingsPickerMenu"

        Repeater {
            model: picker.options
            delegate: AppMenuItem {
                required property var modelData
                required property int index
                text: picker.title(modelData)
                checkable: true
                checked: index === picker.chosenIndex
                onTriggered: {
                    checked = Qt.binding(function() { return index === picker.chosenIndex })
                    picker.selection = modelData
                    picker.picked(modelData)
                }
            }
        }
    }
}
