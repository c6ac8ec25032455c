import QtQuick
import Nabrio

// The home section. Without playlists it invites to add one; otherwise the search bar, and the
// search results while the search text has more than white space. The rows of home come later.
Item {
    id: home
    objectName: "homeView"

    property bool hasPlaylists: false
    readonly property alias searchBar: searchBar

    NoPlaylistsView {
        objectName: "noPlaylists"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        height: 340
        visible: !home.hasPlaylists
    }

    Item {
        anchors.fill: parent
        visible: home.hasPlaylists

        Loader {
            objectName: "searchResultsLoader"
            anchors.fill: parent
            active: searchBar.barModel.showsResults
            sourceComponent: GlobalSearchResults {
                id: results
                query: AppStore.searchText
                topPadding: 80
                onItemOpened: item => results.searchModel.openInStore(item)
            }
        }

        HomeSearchBar {
            id: searchBar
            anchors.horizontalCenter: parent.horizontalCenter
            y: 18
            width: Math.min(parent.width - 48, 760)
        }
    }
}
