import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The sheet in which a playlist is added or edited, tested and saved. Every rule lives in
// PlaylistEditorModel; the sheet only binds to it. Escape cancels, Return saves when allowed.
Popup {
    id: sheet

    readonly property alias editor: form

    // Opens the sheet for a stored playlist, or for a new one with an empty identifier.
    function openFor(playlistID) {
        form.begin(playlistID)
        sheet.open()
    }

    width: 580
    height: 500
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay

    onClosed: form.close()

    PlaylistEditorModel {
        id: form
        onSaved: sheet.close()
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.backgroundTop }
            GradientStop { position: 1; color: Colors.backgroundBottom }
        }
    }

    contentItem: FocusScope {
        focus: true
        Keys.onReturnPressed: if (form.canPressSave) form.save()
        Keys.onEnterPressed: if (form.canPressSave) form.save()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Header
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 11

                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 9
                    color: Qt.alpha(Colors.accent, 0.16)
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "antenna.radiowaves.left.and.right"
                        color: Colors.accent
                        size: 18
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Text {
                        objectName: "editorTitle"
                        text: form.title
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Colors.primary
                    }
                    Text {
                        text: qsTr("Las contraseñas se guardan en el Llavero de macOS.")
                        font.pixelSize: 11
                        color: Colors.secondary
                    }
                }
                Item { Layout.fillWidth: true }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Colors.separator }

            // Form
            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                ColumnLayout {
                    width: scroller.availableWidth - 32
                    x: 16
                    y: 16
                    spacing: 15

                    TabBar {
                        id: kindSelector
                        objectName: "editorKind"
                        Layout.fillWidth: true
                        enabled: !form.isEditing
                        currentIndex: form.kind
                        onCurrentIndexChanged: form.kind = currentIndex
                        TabButton { objectName: "editorKindPanel"; text: "Xtream Codes" }
                        TabButton { objectName: "editorKindAddress"; text: qsTr("Lista por URL") }
                        TabButton { objectName: "editorKindFile"; text: qsTr("Archivo local") }
                    }

                    LabeledField {
                        label: "Nombre"
                        TextField {
                            objectName: "editorName"
                            width: parent.width
                            placeholderText: qsTr("Mi proveedor")
                            text: form.name
                            onTextEdited: form.name = text
                        }
                    }

                    // Panel account
                    LabeledField {
                        visible: form.kind === 0
                        label: "Servidor"
                        TextField {
                            objectName: "editorServer"
                            width: parent.width
                            placeholderText: "http://proveedor.example:8080"
                            text: form.serverURL
                            onTextEdited: form.serverURL = text
                        }
                    }
                    LabeledField {
                        visible: form.kind === 0
                        label: "Usuario"
                        TextField {
                            objectName: "editorUser"
                            width: parent.width
                            placeholderText: "usuario"
                            text: form.username
                            onTextEdited: form.username = text
                        }
                    }
                    LabeledField {
                        visible: form.kind === 0
                        label: "Contraseña"
                        TextField {
                            objectName: "editorPassword"
                            width: parent.width
                            echoMode: TextInput.Password
                            placeholderText: qsTr("contraseña")
                            text: form.password
                            onTextEdited: form.password = text
                        }
                    }
                    Text {
                        visible: form.kind === 0
                        Layout.leftMargin: 96
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: qsTr("Escribe solo dominio y puerto. Sin /player_api.php ni barra al final.")
                        font.pixelSize: 10
                        color: Colors.secondary
                    }

                    // List address
                    LabeledField {
                        visible: form.kind === 1
                        label: "Dirección"
                        TextField {
                            objectName: "editorAddress"
                            width: parent.width
                            placeholderText: "http://proveedor.example/lista.m3u"
                            text: form.sourceURL
                            onTextEdited: form.sourceURL = text
                        }
                    }

                    // Local file
                    LabeledField {
                        visible: form.kind === 2
                        label: "Archivo"
                        RowLayout {
                            width: parent.width
                            Text {
                                objectName: "editorFileName"
                                Layout.fillWidth: true
                                text: form.fileRowText
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font.pixelSize: 12
                                color: form.hasFileName ? Colors.primary : Colors.secondary
                            }
                            Button {
                                objectName: "editorChoose"
                                text: qsTr("Elegir…")
                                onClicked: form.chooseFile()
                            }
                        }
                    }

                    LabeledField {
                        visible: form.kind !== 0
                        label: "Formato"
                        ComboBox {
                            objectName: "editorFormat"
                            width: Math.min(parent.width, 240)
                            model: [qsTr("Detectar automáticamente"), "M3U / M3U8", "JSON", qsTr("Enigma2 (bouquet)")]
                            currentIndex: form.format
                            onActivated: index => form.format = index
                        }
                    }

                    Text {
                        visible: form.kind === 2
                        Layout.leftMargin: 96
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: qsTr("Admite .m3u, .m3u8, .json y bouquets de Enigma2 (userbouquet.*.tv).")
                        font.pixelSize: 10
                        color: Colors.secondary
                    }

                    // Offer to register a list address that carries a panel account as that account.
                    Rectangle {
                        objectName: "editorConversion"
                        visible: form.kind === 1 && form.showsConversionBanner
                        Layout.fillWidth: true
                        implicitHeight: bannerRow.implicitHeight + 22
                        radius: 12
                        color: Qt.alpha("#ffcc00", 0.12)
                        RowLayout {
                            id: bannerRow
                            anchors.fill: parent
                            anchors.margins: 11
                            spacing: 8
                            SymbolIcon {
                                Layout.alignment: Qt.AlignTop
                                name: "lightbulb.fill"
                                color: "#ffcc00"
                                size: 14
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                Text {
                                    Layout.fillWidth: true
                                    wrapMode: Text.WordWrap
                                    text: qsTr("Esta dirección lleva credenciales Xtream dentro. Registrándola como cuenta Xtream obtienes categorías, series por temporadas y guía de programación.")
                                    font.pixelSize: 11
                                    color: Colors.primary
                                }
                                Text {
                                    objectName: "editorConvert"
                                    text: qsTr("Convertir a Xtream Codes")
                                    font.pixelSize: 11
                                    font.underline: convertArea.containsMouse
                                    color: Colors.accent
                                    MouseArea {
                                        id: convertArea
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: form.convertToXtream()
                                    }
                                }
                            }
                        }
                    }

                    // The last test's result, or why saving failed.
                    Rectangle {
                        objectName: "editorResult"
                        visible: form.hasTestResult
                        Layout.fillWidth: true
                        implicitHeight: resultRow.implicitHeight + 22
                        radius: 12
                        color: Colors.card
                        border.width: 1
                        border.color: Colors.border
                        RowLayout {
                            id: resultRow
                            anchors.fill: parent
                            anchors.margins: 11
                            spacing: 8
                            SymbolIcon {
                                Layout.alignment: Qt.AlignTop
                                name: form.testOK ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                                color: form.testOK ? "#34c759" : "#ff9500"
                                size: 14
                            }
                            Text {
                                objectName: "editorResultText"
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: form.testResult
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                color: Colors.primary
                            }
                        }
                    }

                    Item { implicitHeight: 16 }
                }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Colors.separator }

            // Footer
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 10

                Button {
                    objectName: "editorTest"
                    text: qsTr("Probar conexión")
                    enabled: form.canTest
                    onClicked: form.test()
                }
                BusyIndicator {
                    visible: form.testing || form.saving
                    running: visible
                    implicitWidth: 20
                    implicitHeight: 20
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "editorCancel"
                    text: qsTr("Cancelar")
                    onClicked: sheet.close()
                }
                Button {
                    objectName: "editorSave"
                    text: form.primaryButtonText
                    highlighted: true
                    enabled: form.canPressSave
                    onClicked: form.save()
                }
            }
        }
    }
}
