import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The playlists section: one card per stored playlist, or the invitation to add one. Editing is
// asked of the main window; deleting is confirmed here first.
Item {
    id: managerView
    objectName: "playlistManager"

    readonly property alias cards: cardsModel
    property string deletingID

    signal editRequested(string playlistID)

    PlaylistManagerModel {
        id: cardsModel
    }

    ListView {
        id: list
        objectName: "playlistCards"
        anchors.fill: parent
        visible: cardsModel.count > 0
        model: cardsModel.cards
        spacing: 12
        topMargin: 4
        bottomMargin: 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        delegate: PlaylistCard {
            x: 24
            width: list.width - 48
            manager: cardsModel
            onEditRequested: id => managerView.editRequested(id)
            onDeleteRequested: id => {
                managerView.deletingID = id
                deleteDialog.open()
            }
        }
    }

    NoPlaylistsView {
        objectName: "noPlaylists"
        visible: cardsModel.count === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: Math.min(parent.width - 48, 520)
        height: 340
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        modal: true
        anchors.centerIn: Overlay.overlay
        width: 380
        title: qsTr("¿Eliminar esta lista?")
        closePolicy: Popup.CloseOnEscape

        onClosed: managerView.deletingID = ""

        Text {
            width: parent.width
            text: qsTr("Se borran también sus favoritos y su historial. Esto no se puede deshacer.")
            wrapMode: Text.WordWrap
            color: Colors.primary
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            rightPadding: 12
            bottomPadding: 12
            spacing: 8

            Button {
                objectName: "deleteConfirm"
                text: qsTr("Eliminar")
                palette.buttonText: Colors.red
                onClicked: {
                    if (managerView.deletingID.length > 0)
                        cardsModel.remove(managerView.deletingID)
                    deleteDialog.close()
                }
            }
            Button {
                objectName: "deleteCancel"
                text: qsTr("Cancelar")
                onClicked: deleteDialog.close()
            }
        }
    }
}
