import QtQuick
import Nabrio

// The home section. Without playlists it invites to add one; the rows of home come later.
Item {
    id: home
    objectName: "homeView"

    property bool hasPlaylists: false

    NoPlaylistsView {
        objectName: "noPlaylists"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        height: 340
        visible: !home.hasPlaylists
    }
}
