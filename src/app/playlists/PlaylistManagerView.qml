import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The playlists section: one card per stored playlist, or the invitation to add one. Editing is
// asked of the main window; deleting is confirmed here first.
Item {
    id: manager
    objectName: "playlistManager"

    readonly property alias cards: cardsModel
    property string deletingID

    signal editRequested(string playlistID)

    PlaylistCardsModel {
        id: cardsModel
    }

    ListView {
        id: list
        objectName: "playlistCards"
        anchors.fill: parent
        visible: cardsModel.count > 0
        model: cardsModel
        spacing: 12
        topMargin: 4
        bottomMargin: 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        delegate: PlaylistCard {
            x: 24
            width: list.width - 48
            cards: cardsModel
            onEditRequested: id => manager.editRequested(id)
            onDeleteRequested: id => {
                manager.deletingID = id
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

        onClosed: manager.deletingID = ""

        Text {
            width: parent.width
            text: qsTr("Se borran también sus favoritos y su historial. Esto no se puede deshacer.")
            wrapMode: Text.WordWrap
            color: Colors.primary
        }

        footer: DialogButtonBox {
            Button {
                objectName: "deleteCancel"
                text: qsTr("Cancelar")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "deleteConfirm"
                text: qsTr("Eliminar")
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    if (manager.deletingID.length > 0)
                        cardsModel.remove(manager.deletingID)
                    deleteDialog.close()
                }
            }
        }
    }
}
