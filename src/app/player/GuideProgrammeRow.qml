import QtQuick
import Nabrio

// One programme of a channel's guide: its times, its title, and for the one on air the
// "AHORA" badge, its progress and the time left. The whole row takes the click.
Item {
    id: row

    property var programa
    property bool actual: false
    property bool abierta: false

    signal toggled()

    // Read with the guide's revision (the clock) and the language's, so that they follow both.
    readonly property real progreso: row.actual && EPGStore.revision >= 0 ? EPGStore.progreso(row.programa) : 0
    readonly property string quedan: row.actual && EPGStore.revision >= 0 && AppStore.languageRevision >= 0
        ? EPGStore.quedan(row.programa) : ""

    implicitHeight: content.implicitHeight + 18 + 1
    height: implicitHeight

    Behavior on height {
        NumberAnimation {
            duration: QuickFade.duration
            easing: QuickFade.easing
        }
    }

    Rectangle {
        anchors.fill: parent
        color: row.actual ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.08) : "transparent"
    }

    Row {
        id: content
        x: 16
        y: 9
        width: parent.width - 32
        spacing: 12

        Column {
            width: 46
            spacing: 1

            Text {
                anchors.right: parent.right
                text: EPGStore.horaDe(row.programa.start)
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Colors.primary
            }
            Text {
                anchors.right: parent.right
                text: EPGStore.horaDe(row.programa.end)
                font.pixelSize: 10
                color: Colors.secondary
            }
        }

        Column {
            width: content.width - 58
            spacing: 4

            Row {
                width: parent.width
                spacing: 6

                Text {
                    objectName: "title"
                    width: Math.min(implicitWidth, parent.width - (nowBadge.visible ? nowBadge.width + 6 : 0))
                    text: row.programa.title
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: row.actual ? Font.DemiBold : Font.Normal
                    color: Colors.primary
                    wrapMode: Text.Wrap
                    maximumLineCount: row.abierta ? 3 : 1
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: nowBadge
                    visible: row.actual
                    width: nowText.implicitWidth + 12
                    height: nowText.implicitHeight + 4
                    radius: height / 2
                    color: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 0.2)

                    Text {
                        id: nowText
                        anchors.centerIn: parent
                        text: qsTr("AHORA")
                        font.pixelSize: 9
                        font.bold: true
                        color: Colors.accent
                    }
                }
            }

            Row {
                visible: row.actual
                spacing: 8

                EPGProgressBar {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 160
                    valor: row.progreso
                    cornerRadius: 1.5
                }
                Text {
                    objectName: "timeLeft"
                    text: row.quedan
                    font.pixelSize: 10
                    color: Colors.secondary
                }
            }

            Text {
                objectName: "details"
                visible: (row.programa.details ?? "").length > 0
                width: parent.width
                text: row.programa.details ?? ""
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Colors.secondary
                wrapMode: Text.Wrap
                maximumLineCount: row.abierta ? 1000 : 2
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Colors.separator
        opacity: 0.3
    }

    MouseArea {
        objectName: "clickArea"
        anchors.fill: parent
        onClicked: row.toggled()
    }
}
