import QtQuick
import QtQuick.Controls
import Nabrio

// The download control of one movie or episode, in one of three looks: "icon" (a bare symbol of
// `diameter`), "pill" (symbol and text on a capsule) and "hero" (the same, larger, in white).
// Finished and failed downloads open a menu; the other phases act on a click and offer the same
// items on a right click. A live request, or none, shows nothing and takes no room.
Item {
    id: root

    objectName: "downloadButton"

    // A PlaybackRequest, or nothing.
    property var request
    property string style: "pill"
    property real diameter: 26
    readonly property DownloadButtonModel model: buttonModel

    DownloadButtonModel {
        id: buttonModel
        engine: DownloadManager
        request: root.request
        languageRevision: AppStore.languageRevision
        onDeleteConfirmationRequested: confirmation.open()
    }

    readonly property real side: style === "icon" ? diameter : 20
    readonly property bool hero: style === "hero"
    readonly property color ink: hero ? "white" : Colors.primary

    visible: buttonModel.visible
    implicitWidth: !buttonModel.visible ? 0 : style === "icon" ? diameter : label.implicitWidth + (hero ? 40 : 24)
    implicitHeight: !buttonModel.visible ? 0 : style === "icon" ? diameter : hero ? 44 : 36

    AbstractButton {
        id: control
        objectName: "downloadControl"
        anchors.fill: parent
        hoverEnabled: true
        Accessible.name: buttonModel.help
        ToolTip.visible: hovered && buttonModel.help.length > 0
        ToolTip.delay: ToolTips.delay
        ToolTip.text: buttonModel.help

        onClicked: {
            if (buttonModel.opensMenu)
                menu.popup(control, 0, control.height)
            else
                buttonModel.tap()
        }

        background: Rectangle {
            visible: root.style !== "icon"
            radius: root.hero ? 10 : height / 2
            color: root.hero ? Qt.rgba(1, 1, 1, 0.18) : Qt.alpha(Colors.primary, 0.09)
        }

        contentItem: Item {
            Row {
                id: label
                anchors.centerIn: parent
                spacing: root.hero ? 9 : 8

                Item {
                    id: iconBox
                    width: root.side
                    height: root.side
                    anchors.verticalCenter: parent.verticalCenter

                    DownloadProgressRing {
                        anchors.centerIn: parent
                        visible: buttonModel.showsRing
                        side: root.side * 0.78
                        fraction: buttonModel.ringFraction
                        symbol: buttonModel.icon
                        ink: root.ink
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: buttonModel.phase === "preparing"
                        running: visible
                        width: root.side * 0.8
                        height: root.side * 0.8
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        visible: !buttonModel.showsRing && buttonModel.icon.length > 0
                        name: buttonModel.icon
                        size: root.side * (buttonModel.phase === "queued" ? 0.62 : 0.8)
                        color: buttonModel.phase === "done" ? "#34c759"
                            : buttonModel.phase === "failed" ? "orange"
                            : buttonModel.phase === "queued" ? (root.hero ? Qt.rgba(1, 1, 1, 0.7) : Colors.secondary)
                            : root.ink
                    }
                }
                Text {
                    objectName: "downloadText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.style !== "icon"
                    text: buttonModel.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font.pixelSize: root.hero ? 15 : 13
                    font.weight: Font.DemiBold
                    color: root.ink
                }
            }
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: menu.popup()
        }
    }

    AppMenu {
        id: menu
        objectName: "downloadMenu"

        Repeater {
            model: buttonModel.menuItems
            delegate: AppMenuItem {
                required property var modelData
                text: modelData.text
                enabled: modelData.action.length > 0
                icon.source: modelData.symbol.length > 0
                    ? "image://symbol/" + encodeURIComponent(modelData.symbol) + "?color="
                      + encodeURIComponent((modelData.destructive ? Colors.red : Colors.primary).toString())
                    : ""
                onTriggered: buttonModel.trigger(modelData.action)
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "downloadDeleteConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        // A set width: the wrapped message would otherwise size the dialog by its own width.
        width: 380
        modal: true
        title: qsTr("¿Borrar esta descarga?")
        closePolicy: Popup.CloseOnEscape

        contentItem: Text {
            text: qsTr("Se borrará del aparato y tendrás que volver a descargarla.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Colors.primary
        }
        footer: DialogButtonBox {
            Button {
                objectName: "downloadConfirmDelete"
                visible: buttonModel.hasRecord
                text: qsTr("Borrar")
                palette.buttonText: Colors.red
                onClicked: {
                    buttonModel.confirmDelete()
                    confirmation.close()
                }
            }
            Button {
                text: qsTr("Cancelar")
                onClicked: confirmation.close()
            }
        }
    }
}
