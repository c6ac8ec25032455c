import QtQuick
import QtQuick.Controls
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

    // --- Overview ---
    Rectangle {
        objectName: "seriesOverview"
        anchors.fill: parent
        visible: !pageModel.isPlaying
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.backgroundTop }
            GradientStop { position: 1; color: Colors.backgroundBottom }
        }

        Column {
            id: overviewHeading
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 64
            anchors.leftMargin: 40
            anchors.rightMargin: 40
            spacing: 14
            bottomPadding: 12

            Text {
                width: parent.width
                text: pageModel.seriesName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Colors.primary
                font.pixelSize: 30
                font.weight: Font.Bold
            }

            Row {
                visible: pageModel.loading
                spacing: 9
                BusyIndicator { width: 18; height: 18; running: pageModel.loading }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Cargando temporadas…")
                    textFormat: Text.PlainText
                    color: Colors.secondary
                    font.pixelSize: 12
                }
            }

            Row {
                objectName: "seriesLoadError"
                visible: !pageModel.loading && pageModel.loadError.length > 0
                spacing: 10
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.triangle.fill"
                    color: "#f5c518"
                    size: 18
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pageModel.loadError
                    textFormat: Text.PlainText
                    color: Colors.secondary
                    font.pixelSize: 13
                }
                Button {
                    objectName: "seriesRetry"
                    text: qsTr("Reintentar")
                    onClicked: pageModel.retry()
                }
            }

            Text {
                visible: !pageModel.loading && pageModel.loadError.length === 0 && !pageModel.hasSeasons
                text: qsTr("Esta lista no entrega temporadas separadas.")
                textFormat: Text.PlainText
                color: Colors.secondary
                font.pixelSize: 13
            }

            SeasonTabs {
                objectName: "seasonTabs"
                width: parent.width
                visible: pageModel.hasSeasons
                tabs: pageModel.seasonTabs
                onSelect: seasonID => pageModel.selectedSeasonID = seasonID
            }

            Text {
                visible: pageModel.hasSeasons
                text: pageModel.selectedSeasonName
                textFormat: Text.PlainText
                color: Colors.primary
                font.pixelSize: 20
                font.weight: Font.Bold
            }
        }

        ListView {
            id: overviewList
            objectName: "seriesOverviewList"
            anchors.top: overviewHeading.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 40
            anchors.rightMargin: 40
            clip: true
            spacing: 4
            model: pageModel.hasSeasons ? pageModel.episodes : null
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: Item {
                id: overviewRow
                required property int index
                required property string episodeID
                required property int number
                required property string title
                required property string art
                required property bool isWatched
                required property bool isPending
                required property bool showsProgressBar
                required property real progressFill
                required property string meta
                required property string plot
                required property bool showsPlot
                required property var request

                objectName: "episodeOverviewRow_" + index
                width: overviewList.width
                height: large.implicitHeight

                EpisodeOverviewRow {
                    id: large
                    anchors.fill: parent
                    number: overviewRow.number
                    title: overviewRow.title
                    art: overviewRow.art
                    isWatched: overviewRow.isWatched
                    isPending: overviewRow.isPending
                    showsProgressBar: overviewRow.showsProgressBar
                    progressFill: overviewRow.progressFill
                    meta: overviewRow.meta
                    plot: overviewRow.plot
                    showsPlot: overviewRow.showsPlot
                    request: overviewRow.request
                    onPlay: pageModel.playEpisode(overviewRow.episodeID)
                }
            }
        }
    }

    // --- Player ---
    Loader {
        objectName: "seriesPlayerLoader"
        anchors.fill: parent
        active: pageModel.isPlaying
        focus: active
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

            Rectangle {
                id: panel
                objectName: "seriesEpisodePanel"
                width: 290
                height: parent.height
                visible: pageModel.showsPanel
                color: Colors.sidebar

                Column {
                    id: panelHeading
                    anchors.left: parent.left
                    anchors.right: parent.right
                    padding: 12
                    spacing: 8

                    Text {
                        width: parent.width - 24
                        text: pageModel.seriesName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Colors.primary
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                    Text {
                        text: pageModel.selectedSeasonName
                        textFormat: Text.PlainText
                        color: Colors.secondary
                        font.pixelSize: 12
                    }
                }

                ListView {
                    id: panelList
                    objectName: "seriesPanelList"
                    anchors.top: panelHeading.bottom
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 9
                    anchors.rightMargin: 9
                    bottomMargin: 10
                    clip: true
                    spacing: 2
                    model: pageModel.episodes
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    delegate: Item {
                        id: panelRow
                        required property int index
                        required property string episodeID
                        required property int number
                        required property string title
                        required property string deliveredTitle
                        required property bool isPlaying
                        required property bool showsCompactPill
                        required property bool isWatched
                        required property bool titleSecondary
                        required property string clock
                        required property bool showsResumeBar
                        required property real progress
                        required property var request

                        objectName: "episodeRow_" + index
                        width: panelList.width
                        height: compact.implicitHeight

                        ToolTip.visible: rowHover.hovered
                        ToolTip.delay: ToolTips.delay
                        ToolTip.text: panelRow.deliveredTitle
                        HoverHandler { id: rowHover }

                        MouseArea {
                            anchors.fill: parent
                            onClicked: pageModel.playEpisode(panelRow.episodeID)
                        }

                        EpisodeRow {
                            id: compact
                            anchors.left: parent.left
                            anchors.right: rowDownload.left
                            anchors.rightMargin: rowDownload.visible ? 4 : 0
                            number: panelRow.number
                            title: panelRow.title
                            isPlaying: panelRow.isPlaying
                            showsPill: panelRow.showsCompactPill
                            isWatched: panelRow.isWatched
                            titleSecondary: panelRow.titleSecondary
                            clock: panelRow.clock
                            showsResumeBar: panelRow.showsResumeBar
                            resume: panelRow.progress
                        }

                        DownloadButton {
                            id: rowDownload
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            request: panelRow.request
                            style: "icon"
                            diameter: 26
                        }
                    }
                }
            }
        }
    }
}
