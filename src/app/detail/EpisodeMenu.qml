import QtQuick
import QtQuick.Controls
import Nabrio

// The context menu of an episode row: its watched mark, and marking the earlier ones watched.
AppMenu {
    id: menu

    property SeriesOverviewModel overview
    property string episodeID

    AppMenuItem {
        objectName: "episodeMenuWatched"
        text: menu.overview && menu.overview.revision >= 0 ? menu.overview.watchedEntry(menu.episodeID) : ""
        onTriggered: menu.overview.toggleWatched(menu.episodeID)
    }
    MenuSeparator { }
    AppMenuItem {
        objectName: "episodeMenuPrevious"
        text: qsTr("Marcar los anteriores como vistos")
        onTriggered: menu.overview.markPrevious(menu.episodeID)
    }
}
