import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nabrio

// What the main window shows: the opened title alone, or the top bar, the progress line, the
// category sidebar and the current section's screen; with the main window's sheets, the PIN
// prompt, the error alert and the primary menu. The routing rules live in MainWindowModel.
Item {
    id: view
    objectName: "contentView"

    required property MainWindowModel model
    required property Window settingsWindow

    readonly property alias editor: editor
    readonly property alias shortcutsSheet: shortcutsSheet
    readonly property alias pinPrompt: pinPrompt
    readonly property alias alert: alert
    readonly property alias primaryMenu: primaryMenu
    readonly property alias topBar: topBar

    // Opens the editor for a stored playlist (the manager's "Editar").
    function editPlaylist(playlistID) {
        editor.openFor(playlistID)
    }

    function syncPIN() {
        if (AppStore.hasPINRequest && !pinPrompt.opened)
            pinPrompt.open()
        else if (!AppStore.hasPINRequest && pinPrompt.opened)
            pinPrompt.close()
    }
    function syncAlert() {
        if (AppStore.errorMessage.length > 0 && !alert.opened)
            alert.open()
        else if (AppStore.errorMessage.length === 0 && alert.opened)
            alert.close()
    }
    function syncShortcuts() {
        if (AppStore.showShortcuts && !shortcutsSheet.opened)
            shortcutsSheet.open()
        else if (!AppStore.showShortcuts && shortcutsSheet.opened)
            shortcutsSheet.close()
    }

    Component.onCompleted: {
        syncPIN()
        syncAlert()
        syncShortcuts()
    }

    // The store's requests for the sheets and the alert.
    readonly property bool pinWanted: AppStore.hasPINRequest
    readonly property string errorText: AppStore.errorMessage
    readonly property bool shortcutsWanted: AppStore.showShortcuts
    onPinWantedChanged: syncPIN()
    onErrorTextChanged: syncAlert()
    onShortcutsWantedChanged: syncShortcuts()

    // What the window's model granted: the editor for a new playlist, or the settings window.
    function grant(what) {
        if (what === "editor")
            editor.openFor("")
        else if (what === "settings") {
            view.settingsWindow.show()
            view.settingsWindow.raise()
            view.settingsWindow.requestActivate()
        }
    }

    Loader {
        objectName: "detailLoader"
        anchors.fill: parent
        active: view.model.screen === "detail"
        focus: active
        sourceComponent: DetailScreen { }
    }

    Item {
        id: browsing
        objectName: "browsing"
        anchors.fill: parent
        visible: view.model.screen !== "detail"

        TopBar {
            id: topBar
            anchors.left: parent.left
            anchors.right: parent.right
            visible: !AppStore.theater
            height: visible ? implicitHeight : 0
            onNewPlaylistRequested: view.model.ask("editor")
            onMenuRequested: anchor => primaryMenu.popup(anchor, anchor.width - primaryMenu.width, anchor.height + 4)
        }

        ProgressBar {
            id: progress
            objectName: "progressLine"
            anchors.top: topBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            visible: view.model.busy
            height: visible ? 4 : 0
            indeterminate: true
        }

        Item {
            anchors.top: progress.bottom
            anchors.topMargin: progress.visible ? 4 : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            CategorySidebar {
                id: sidebar
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 232
                x: view.model.showsSidebar ? 0 : -width
                visible: x > -width
                Behavior on x {
                    NumberAnimation { duration: 180 }
                }
            }

            Loader {
                id: screen
                objectName: "sectionScreen"
                anchors.top: parent.top
                anchors.topMargin: view.model.contentTopMargin
                anchors.bottom: parent.bottom
                x: sidebar.visible ? sidebar.x + sidebar.width : 0
                width: parent.width - x
                sourceComponent: view.model.screen === "home" ? homeScreen
                               : view.model.screen === "catalog" ? catalogScreen
                               : view.model.screen === "downloads" ? downloadsScreen
                               : view.model.screen === "playlists" ? playlistsScreen
                               : view.model.screen === "settings" ? settingsScreen : null
            }
        }
    }

    Component {
        id: homeScreen
        HomeView { }
    }
    Component {
        id: catalogScreen
        CatalogView { }
    }
    Component {
        id: downloadsScreen
        DownloadsScreen { }
    }
    Component {
        id: playlistsScreen
        PlaylistManagerView {
            onEditRequested: playlistID => view.editPlaylist(playlistID)
        }
    }
    Component {
        id: settingsScreen
        SettingsPage { }
    }

    DownloadAlertBanner {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        margenSuperior: 60
    }

    PlaylistEditorSheet {
        id: editor
        objectName: "playlistEditor"
    }

    ShortcutsSheet {
        id: shortcutsSheet
        objectName: "shortcutsSheet"
    }

    PINPromptView {
        id: pinPrompt
        // Whatever closed it: a request still there is cancelled, then a kept action runs once.
        onClosed: {
            if (AppStore.hasPINRequest)
                view.model.cancelPIN()
            view.model.runPendingPINAction()
        }
    }

    Dialog {
        id: alert
        objectName: "errorAlert"
        modal: true
        anchors.centerIn: Overlay.overlay
        width: 400
        title: qsTr("Ocurrió un problema")
        closePolicy: Popup.CloseOnEscape

        onClosed: AppStore.errorMessage = ""

        Text {
            objectName: "errorText"
            width: parent.width
            text: AppStore.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Colors.primary
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            rightPadding: 12
            bottomPadding: 12

            Button {
                objectName: "errorDismiss"
                text: qsTr("Entendido")
                onClicked: alert.close()
            }
        }
    }

    AppMenu {
        id: primaryMenu
        objectName: "primaryMenu"
        width: 260

        AppMenuItem {
            text: qsTr("Agregar lista…")
            onTriggered: Notifications.post("NabrioIPTVPlayer.addPlaylist")
        }
        AppMenuItem {
            text: qsTr("Actualizar catálogo")
            onTriggered: Notifications.post("NabrioIPTVPlayer.refresh")
        }
        AppMenuItem {
            text: qsTr("Buscar")
            onTriggered: Notifications.post("NabrioIPTVPlayer.focusSearch")
        }
        MenuSeparator { }
        AppMenuItem {
            text: qsTr("Modo teatro")
            onTriggered: view.model.toggleTheater()
        }
        AppMenuItem {
            text: qsTr("Cerrar lo que estoy viendo")
            onTriggered: view.model.closeDetail()
        }
        AppMenu {
            title: qsTr("Pantallas")
            AppMenuItem {
                objectName: "layoutMenu_0"
                text: view.model.layoutEntries[0].label
                checkable: true
                checked: view.model.layoutEntries[0].checked
                onTriggered: view.model.chooseLayout(0)
            }
            AppMenuItem {
                objectName: "layoutMenu_1"
                text: view.model.layoutEntries[1].label
                checkable: true
                checked: view.model.layoutEntries[1].checked
                onTriggered: view.model.chooseLayout(1)
            }
            AppMenuItem {
                objectName: "layoutMenu_2"
                text: view.model.layoutEntries[2].label
                checkable: true
                checked: view.model.layoutEntries[2].checked
                onTriggered: view.model.chooseLayout(2)
            }
        }
        AppMenu {
            title: qsTr("Tema")
            AppMenuItem {
                objectName: "themeMenu_0"
                text: view.model.themeEntries[0].label
                checkable: true
                checked: view.model.themeEntries[0].checked
                onTriggered: view.model.chooseTheme(0)
            }
            AppMenuItem {
                objectName: "themeMenu_1"
                text: view.model.themeEntries[1].label
                checkable: true
                checked: view.model.themeEntries[1].checked
                onTriggered: view.model.chooseTheme(1)
            }
            AppMenuItem {
                objectName: "themeMenu_2"
                text: view.model.themeEntries[2].label
                checkable: true
                checked: view.model.themeEntries[2].checked
                onTriggered: view.model.chooseTheme(2)
            }
        }
        MenuSeparator { }
        AppMenuItem {
            text: qsTr("Ajustes")
            onTriggered: view.model.ask("settings")
        }
        AppMenuItem {
            text: qsTr("Salir de la app")
            onTriggered: view.model.quit()
        }
    }
}
