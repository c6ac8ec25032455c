import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The sheet that blocks categories of the selected playlist one by one: a kind picker, a filter,
// the categories with their marks and "ADULTOS" tags, and the total of blocked categories with
// "Desbloquear todas". Each opening starts with live TV and no filter.
Popup {
    id: sheet
    objectName: "blockedCategories"

    readonly property BlockedCategoriesModel model: BlockedCategoriesModel { }

    width: 520
    height: 560
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay

    onAboutToShow: {
        sheet.model.reset()
        filterField.text = ""
    }

    // "Listo" is the default button.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened
        onActivated: sheet.close()
    }

    background: Rectangle {
        radius: 14
        border.color: Colors.border
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.backgroundTop }
            GradientStop { position: 1; color: Colors.backgroundBottom }
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: qsTr("Categorías bloqueadas")
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Colors.primary
            }
            SettingsButton {
                objectName: "categoriesDone"
                text: qsTr("Listo")
                onClicked: sheet.close()
            }
        }
        SettingsDivider { }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 13
            Layout.bottomMargin: 13
            spacing: 9

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 28
                radius: 7
                color: Colors.field
                border.color: Colors.border

                Row {
                    anchors.fill: parent
                    anchors.margins: 2
                    Repeater {
                        model: sheet.model.kindLabels
                        delegate: AbstractButton {
                            id: segment
                            required property string modelData
                            required property int index
                            objectName: "categoriesKind_" + index
                            width: (parent.width) / 4
                            height: parent.height
                            text: modelData
                            onClicked: sheet.model.kindIndex = index
                            background: Rectangle {
                                radius: 5
                                color: segment.index === sheet.model.kindIndex ? Colors.accent : "transparent"
                            }
                            contentItem: Text {
                                text: segment.text
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: segment.index === sheet.model.kindIndex ? "white" : Colors.primary
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: filterRow.implicitHeight + 12
                radius: 7
                color: Colors.field
                border.color: Colors.border

                RowLayout {
                    id: filterRow
                    anchors.fill: parent
                    anchors.leftMargin: 9
                    anchors.rightMargin: 9
                    spacing: 7

                    SymbolIcon {
                        name: "magnifyingglass"
                        size: 11
                        color: Colors.secondary
                    }
                    TextField {
                        id: filterField
                        objectName: "categoriesFilter"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Filtrar categorías")
                        font.pixelSize: 12
                        color: Colors.primary
                        placeholderTextColor: Colors.tertiary
                        leftPadding: 0
                        rightPadding: 0
                        topPadding: 0
                        bottomPadding: 0
                        background: Item { }
                        onTextChanged: sheet.model.filter = filterField.text
                    }
                }
            }
        }
        SettingsDivider { }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Text {
                objectName: "categoriesEmpty"
                anchors.centerIn: parent
                visible: sheet.model.count === 0
                text: sheet.model.emptyText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Colors.secondary
            }

            ListView {
                id: list
                objectName: "categoriesList"
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 9
                anchors.bottomMargin: 9
                visible: sheet.model.count > 0
                clip: true
                spacing: 1
                model: sheet.model
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                delegate: AbstractButton {
                    id: category
                    required property int index
                    required property string name
                    required property bool blocked
                    required property bool adult
                    objectName: "categoryRow_" + index
                    width: ListView.view.width
                    hoverEnabled: false
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 6
                    bottomPadding: 6
                    onClicked: sheet.model.toggle(index)
                    background: Item { }
                    contentItem: RowLayout {
                        spacing: 9
                        SymbolIcon {
                            name: category.blocked ? "checkmark.square.fill" : "square"
                            size: 13
                            color: category.blocked ? Colors.accent : Colors.secondary
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.rightMargin: 8
                            text: category.name
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Colors.primary
                        }
                        Rectangle {
                            objectName: "adultTag"
                            visible: category.adult
                            implicitWidth: tag.implicitWidth + 10
                            implicitHeight: tag.implicitHeight + 4
                            radius: height / 2
                            color: Qt.rgba(Colors.red.r, Colors.red.g, Colors.red.b, 0.18)
                            Text {
                                id: tag
                                anchors.centerIn: parent
                                text: qsTr("ADULTOS")
                                font.pixelSize: 8
                                font.weight: Font.Bold
                                color: Colors.red
                            }
                        }
                    }
                }
            }
        }
        SettingsDivider { }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12
            Layout.bottomMargin: 12

            Text {
                objectName: "categoriesFooter"
                Layout.fillWidth: true
                text: sheet.model.footer
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Colors.secondary
            }
            SettingsButton {
                objectName: "categoriesUnblockAll"
                text: qsTr("Desbloquear todas")
                enabled: sheet.model.canUnblockAll
                onClicked: sheet.model.unblockAll()
            }
        }
    }
}
