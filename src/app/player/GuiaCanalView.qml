import QtQuick
import QtQuick.Controls
import Nabrio

// The next hours of one channel: a row per programme not yet ended, the one on air marked;
// a click opens a row's full text. While the guide loads or when there is none, a message.
Item {
    id: root

    property var clave
    property string nombre
    // The id of the programme whose row is open; empty for none.
    property string abierta: ""

    // Each binding reads the guide's revision, so that it follows the guides and the clock.
    readonly property int vista: EPGStore.revision >= 0 ? EPGStore.vista(root.clave) : EPGStore.SinGuia
    readonly property var programas: EPGStore.revision >= 0 ? EPGStore.programas(root.clave) : []
    readonly property string actualID: EPGStore.revision >= 0 ? (EPGStore.actual(root.clave).id ?? "") : ""

    implicitWidth: 380
    implicitHeight: Math.min(440, header.height + 1 + (vista === EPGStore.Programas ? rows.implicitHeight : message.implicitHeight + 56))
    width: 380

    Column {
        anchors.fill: parent
        spacing: 0

        Item {
            id: header
            width: parent.width
            height: headerRow.implicitHeight + 24

            Row {
                id: headerRow
                x: 16
                y: 14
                width: parent.width - 32
                spacing: 8

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "list.bullet.rectangle"
                    color: Colors.accent
                    size: 14
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Guía del canal")
                    font.pixelSize: 14
                    font.bold: true
                    color: Colors.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.nombre.length > 0
                    width: Math.min(implicitWidth, headerRow.width - x)
                    text: root.nombre
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Colors.secondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.separator
            opacity: 0.5
        }

        // At most twelve programmes: built all at once.
        Flickable {
            id: scroller
            visible: root.vista === EPGStore.Programas
            width: parent.width
            height: visible ? Math.min(rows.implicitHeight, 440 - header.height - 1) : 0
            contentHeight: rows.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

            Column {
                id: rows
                width: scroller.width

                Repeater {
                    id: list
                    objectName: "programmes"
                    model: root.vista === EPGStore.Programas ? root.programas : []

                    delegate: GuideProgrammeRow {
                        required property var modelData
                        width: rows.width
                        programa: modelData
                        actual: modelData.id === root.actualID
                        abierta: root.abierta === modelData.id
                        onToggled: root.abierta = (root.abierta === modelData.id ? "" : modelData.id)
                    }
                }
            }
        }

        Item {
            visible: root.vista !== EPGStore.Programas
            width: parent.width
            height: message.implicitHeight + 56

            Column {
                id: message
                objectName: "message"
                anchors.centerIn: parent
                spacing: 8

                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.vista === EPGStore.Cargando
                    running: visible
                    width: 18
                    height: 18
                }
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.vista === EPGStore.SinGuia
                    name: "calendar.badge.exclamationmark"
                    color: Colors.secondary
                    size: 22
                }
                Text {
                    objectName: "messageText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.vista === EPGStore.Cargando ? qsTr("Cargando la guía…") : qsTr("Este canal no tiene guía de programación.")
                    font.pixelSize: 12
                    color: Colors.secondary
                }
            }
        }
    }

    Component.onCompleted: EPGStore.solicitar(root.clave, true)
}
