import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The sheet listing the keyboard shortcuts. It only documents them; the commands live in the
// main window and the player screens. Return presses "Listo", which closes it.
Popup {
    id: sheet

    width: 440
    height: 540
    modal: true
    focus: true
    padding: 0
    anchors.centerIn: Overlay.overlay

    function dismiss() {
        sheet.close()
    }

    onAboutToShow: table.reload()
    onClosed: AppStore.showShortcuts = false

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.backgroundTop }
            GradientStop { position: 1; color: Colors.backgroundBottom }
        }
    }

    ShortcutSheetTable {
        id: table
    }

    contentItem: FocusScope {
        focus: true
        Keys.onReturnPressed: doneButton.clicked()
        Keys.onEnterPressed: doneButton.clicked()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 14
                Layout.bottomMargin: 14
                spacing: 9

                SymbolIcon {
                    name: "command"
                    color: Colors.accent
                    size: 13
                }
                Text {
                    text: qsTr("Atajos de teclado")
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Colors.primary
                }
                Item {
                    Layout.fillWidth: true
                }
                Button {
                    id: doneButton
                    objectName: "shortcutsDone"
                    text: qsTr("Listo")
                    highlighted: true
                    focusPolicy: Qt.NoFocus
                    onClicked: sheet.dismiss()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Colors.separator
            }

            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: list.implicitHeight + 40
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AlwaysOn
                }

                Column {
                    id: list
                    x: 20
                    y: 20
                    width: scroller.width - 40
                    spacing: 22

                    Repeater {
                        model: table.groups
                        delegate: Column {
                            id: group
                            required property var modelData
                            width: list.width
                            spacing: 9

                            Text {
                                text: group.modelData.heading
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                                font.letterSpacing: 0.7
                                color: Colors.secondary
                            }
                            Column {
                                id: rowList
                                width: group.width
                                spacing: 7
                                Repeater {
                                    model: group.modelData.rows
                                    delegate: ShortcutRowItem {
                                        required property var modelData
                                        width: rowList.width
                                        detail: modelData.detail
                                        keys: modelData.keys
                                    }
                                }
                            }
                        }
                    }

                    Text {
                        topPadding: 2
                        width: list.width
                        text: qsTr("Los atajos de reproducción funcionan mientras el vídeo está en pantalla.")
                        font.pixelSize: 11
                        color: Colors.secondary
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }
}
