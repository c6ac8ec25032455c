import QtQuick
import QtQuick.Controls
import Nabrio

// The update notice of the main window: it starts the automatic check when the window first
// shows, and presents the pending notice as an alert. A mandatory notice comes back after every
// close.
Dialog {
    id: dialog
    objectName: "updateNotice"

    readonly property alias viewModel: notice

    modal: true
    anchors.centerIn: Overlay.overlay
    width: 420
    title: notice.title
    closePolicy: notice.showsLater ? Popup.CloseOnEscape : Popup.NoAutoClose

    function follow() {
        if (notice.presented && !dialog.visible)
            dialog.open()
        else if (!notice.presented && dialog.visible)
            dialog.close()
    }

    AvisoActualizacionModel {
        id: notice
        languageRevision: AppStore.languageRevision
        onChanged: dialog.follow()
    }

    Component.onCompleted: {
        notice.windowShown()
        dialog.follow()
    }
    onClosed: {
        if (notice.closed())
            Qt.callLater(dialog.follow)
    }

    Text {
        objectName: "updateNoticeMessage"
        width: dialog.availableWidth
        text: notice.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Colors.primary
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        rightPadding: 12
        bottomPadding: 12

        Button {
            objectName: "updateNoticeDownload"
            text: notice.downloadText
            highlighted: true
            onClicked: {
                notice.descargar()
                dialog.close()
            }
        }
        Button {
            objectName: "updateNoticeLater"
            visible: notice.showsLater
            text: notice.laterText
            onClicked: {
                notice.masTarde()
                dialog.close()
            }
        }
    }
}
