import QtQuick
import QtQuick.Controls
import Nabrio

// The trailer sheet: a header with the title, "Abrir en YouTube" and the close button, over the
// trailer page; when the page reports that nothing can be played, a notice covers it. Closing
// stops the page and drops its channel.
Popup {
    id: sheet

    property string title
    property var keys: []
    readonly property alias sheetModel: helper
    readonly property TrailerWebView webView: pageLoader.item as TrailerWebView

    width: 940
    height: 620
    modal: true
    focus: true
    padding: 0
    anchors.centerIn: Overlay.overlay
    closePolicy: Popup.CloseOnEscape

    function dismiss() {
        sheet.close()
    }

    TrailerSheetModel {
        id: helper
        title: sheet.title
        keys: sheet.keys
        languageRevision: AppStore.languageRevision
    }

    onAboutToShow: {
        helper.open()
        pageLoader.active = true
    }
    onClosed: {
        if (sheet.webView)
            sheet.webView.dismantle()
        pageLoader.active = false
    }

    background: Rectangle {
        color: "black"
    }

    contentItem: Column {
        spacing: 0

        Item {
            id: header
            width: parent.width
            height: 28 + Math.max(headerTitle.implicitHeight, 22)

            Text {
                id: headerTitle
                objectName: "trailerHeader"
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.right: headerButtons.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: helper.header
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }

            Row {
                id: headerButtons
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                AbstractButton {
                    id: headerOpen
                    objectName: "trailerHeaderOpen"
                    visible: helper.hasWatchUrl
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: headerOpenRow.implicitWidth
                    implicitHeight: headerOpenRow.implicitHeight
                    onClicked: helper.openWatch()
                    Accessible.name: qsTr("Abrir en YouTube")
                    contentItem: Row {
                        id: headerOpenRow
                        spacing: 5
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.up.forward.square"
                            color: Colors.dark.secondary
                            size: 13
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Abrir en YouTube")
                            textFormat: Text.PlainText
                            color: headerOpen.hovered ? "white" : Colors.dark.secondary
                            font.pixelSize: 13
                            font.weight: Font.Medium
                        }
                    }
                }

                AbstractButton {
                    objectName: "trailerClose"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 22
                    implicitHeight: 22
                    onClicked: sheet.dismiss()
                    Accessible.name: qsTr("Cerrar")
                    contentItem: SymbolIcon {
                        name: "xmark.circle.fill"
                        color: Colors.dark.secondary
                        size: 22
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: sheet.height - header.height

            Loader {
                id: pageLoader
                objectName: "trailerPage"
                anchors.fill: parent
                active: false
                sourceComponent: TrailerWebView {
                    sheetModel: helper
                }
            }

            Rectangle {
                objectName: "trailerNotice"
                anchors.fill: parent
                visible: helper.bloqueado
                color: "black"

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 60
                    spacing: 14

                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "play.slash"
                        color: Colors.dark.secondary
                        size: 40
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("Este tráiler no se puede ver dentro de la app")
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("Su dueño solo permite verlo en YouTube.")
                        textFormat: Text.PlainText
                        color: Colors.dark.secondary
                        font.pixelSize: 14
                    }
                    AbstractButton {
                        id: noticeOpen
                        objectName: "trailerNoticeOpen"
                        visible: helper.hasWatchUrl
                        anchors.horizontalCenter: parent.horizontalCenter
                        implicitWidth: noticeOpenRow.implicitWidth + 40
                        implicitHeight: 42
                        onClicked: helper.openWatch()
                        Accessible.name: qsTr("Abrir en YouTube")
                        background: Rectangle {
                            radius: height / 2
                            color: "white"
                            opacity: noticeOpen.pressed ? 0.8 : 1
                        }
                        contentItem: Item {
                            Row {
                                id: noticeOpenRow
                                anchors.centerIn: parent
                                spacing: 6
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "arrow.up.forward.square"
                                    color: "black"
                                    size: 15
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTr("Abrir en YouTube")
                                    textFormat: Text.PlainText
                                    color: "black"
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
