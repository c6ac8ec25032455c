import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The "Caché" group of the settings: what the caches hold against the limit, the limit, the
// automatic cleaning and the clearing by hand. While shown, the usage is measured every 3 s.
SettingsGroup {
    id: group

    readonly property alias model: cache
    // Whether the window holding the group is on screen.
    property bool shown: true

    title: cache.title
    symbol: cache.symbol

    CacheSettingsModel {
        id: cache
        active: group.shown && group.visible
    }

    // The summary: the stored total against the limit, the bar and the legends.
    Column {
        objectName: "cacheSummary"
        Layout.fillWidth: true
        topPadding: 8
        bottomPadding: 8
        spacing: 10

        Item {
            width: parent.width
            implicitHeight: Math.max(storedLabel.implicitHeight, storedValue.implicitHeight)

            Text {
                id: storedLabel
                text: cache.storedLabel
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Colors.primary
            }
            Text {
                id: storedValue
                objectName: "cacheSummaryValue"
                anchors.right: parent.right
                anchors.baseline: storedLabel.baseline
                text: cache.summary
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: cache.overLimit ? "#ff9500" : Colors.primary
            }
        }

        Rectangle {
            objectName: "cacheBar"
            width: parent.width
            height: 8
            radius: 4
            clip: true
            color: Qt.rgba(Colors.secondary.r, Colors.secondary.g, Colors.secondary.b, 0.18)

            Row {
                Rectangle {
                    width: cache.imagesShare * parent.parent.width
                    height: 8
                    color: Colors.accent
                }
                Rectangle {
                    width: cache.catalogShare * parent.parent.width
                    height: 8
                    color: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.5)
                }
                Rectangle {
                    width: cache.metadataShare * parent.parent.width
                    height: 8
                    color: Qt.rgba(Colors.secondary.r, Colors.secondary.g, Colors.secondary.b, 0.55)
                }
            }
        }

        Flow {
            objectName: "cacheLegends"
            width: parent.width
            spacing: 16

            Repeater {
                model: cache.legends
                delegate: Row {
                    id: legend
                    required property string modelData
                    required property int index
                    spacing: 6

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 3
                        color: legend.index === 0 ? Colors.accent
                            : legend.index === 1 ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.5)
                            : Qt.rgba(Colors.secondary.r, Colors.secondary.g, Colors.secondary.b, 0.55)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: legend.modelData
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        font.pixelSize: 11
                        color: Colors.secondary
                    }
                }
            }
        }
    }

    SettingsDivider { }

    SettingsRow {
        objectName: "cacheLimitRow"
        title: cache.limitTitle
        detail: cache.limitDetail

        SettingsStepper {
            label: cache.limitText
            onStepped: direction => cache.stepLimit(direction)
        }
    }

    SettingsDivider { }

    SettingsRow {
        objectName: "cacheAutomaticRow"
        title: cache.automaticTitle
        detail: cache.automaticDetail

        SettingsPicker {
            objectName: "cacheIntervalPicker"
            options: SettingsLook.indices(cache.intervalTitles.length)
            selection: cache.intervalIndex
            title: function(option) { return cache.intervalTitles[option] ?? "" }
            onPicked: option => cache.intervalIndex = option
        }
    }

    SettingsDivider { }

    SettingsRow {
        objectName: "cacheCleanRow"
        title: cache.cleanTitle
        detail: cache.cleanDetail

        SettingsButton {
            id: cleanButton
            objectName: "cacheCleanButton"
            text: cache.cleanLabel
            onClicked: cleanMenu.popup(cleanButton, 0, cleanButton.height)

            AppMenu {
                id: cleanMenu
                objectName: "cacheCleanMenu"

                Repeater {
                    model: cache.cleanItems
                    delegate: AppMenuItem {
                        required property var modelData
                        required property int index
                        text: modelData.title
                        onTriggered: cache.clean(index)
                    }
                }
            }
        }
    }
}
