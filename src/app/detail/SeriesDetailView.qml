import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nabrio

// The page of an opened series. Its overview lists the selected season's episodes (a click plays
// one); while an episode plays, the player fills the page with the season's compact rows beside
// it. The page model finds the item, loads its seasons and tells the store which mode shows.
FocusScope {
    id: page
    objectName: "seriesDetailView"

    // The opened item's identifier.
    property string itemID
    readonly property SeriesDetailModel model: pageModel

    SeriesDetailModel {
        id: pageModel
        itemID: page.itemID
    }

    Component.onCompleted: pageModel.appear()

    // A mode that comes on screen takes the keyboard when the page had it or nothing has it.
    function keepKeyboard(loader) {
        const holder = page.Window.activeFocusItem
        if (page.activeFocus || !holder || holder === page.Window.contentItem)
            loader.forceActiveFocus()
    }

    SeriesOverviewModel {
        id: overviewModel
        page: pageModel
    }
    readonly property SeriesOverviewModel overview: overviewModel

    // --- Overview ---
    Loader {
        objectName: "seriesOverviewLoader"
        anchors.fill: parent
        active: !pageModel.isPlaying
        focus: active
        // The keyboard stays with the page when the control that had it goes with the other mode.
        onLoaded: page.keepKeyboard(this)
        sourceComponent: SeriesOverview {
            pageModel: page.model
            overview: page.overview
        }
    }

    // --- Player ---
    Loader {
        objectName: "seriesPlayerLoader"
        anchors.fill: parent
        active: pageModel.isPlaying
        focus: active
        onLoaded: page.keepKeyboard(this)
        sourceComponent: Row {
            Rectangle {
                width: parent.width - (pageModel.showsPanel ? panel.width + 1 : 0)
                height: parent.height
                color: "black"

                PlayerScreen {
                    objectName: "seriesPlayerScreen"
                    anchors.fill: parent
                    request: pageModel.playing
                    showsHeader: pageModel.showsHeader
                    navigation: pageModel.navigation
                    stageButtons: true
                }
            }

            Rectangle {
                width: 1
                height: parent.height
                visible: pageModel.showsPanel
                color: Colors.separator
            }

            EpisodesPanel {
                id: panel
                width: 290
                height: parent.height
                visible: pageModel.showsPanel
                pageModel: page.model
                overview: page.overview
            }
        }
    }
}
