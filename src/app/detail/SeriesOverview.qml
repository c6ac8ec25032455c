import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nabrio

// The series overview: the title header with its action row, then the seasons and episodes (or
// the loading, failure or no-seasons state). One list: the header and season heading are its
// header item and the episodes its rows, so a long season is built as it scrolls.
Rectangle {
    id: root
    objectName: "seriesOverview"

    required property SeriesDetailModel pageModel
    required property SeriesOverviewModel overview

    gradient: Gradient {
        GradientStop { position: 0; color: Colors.backgroundTop }
        GradientStop { position: 1; color: Colors.backgroundBottom }
    }

    // Entering the overview fetches the season's TMDB episodes again.
    Component.onCompleted: pageModel.runEpisodeTask()

    // Return presses the play button while no text field has the keyboard.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible && root.overview.showsPlay
            && !(root.Window.activeFocusItem instanceof TextInput)
        onActivated: root.overview.play()
    }

    EpisodeMenu {
        id: episodeMenu
        objectName: "overviewEpisodeMenu"
        overview: root.overview
    }

    ListView {
        id: list
        objectName: "seriesOverviewList"
        anchors.fill: parent
        spacing: 4
        boundsBehavior: Flickable.StopAtBounds
        model: root.overview.state === "seasons" ? root.pageModel.episodes : null
        footer: Item { width: 1; height: 48 }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        header: Column {
            width: list.width
            spacing: 0

            TitleHero {
                id: hero
                width: parent.width
                height: implicitHeight
                item: root.overview.ficha
                extraMeta: root.overview.extraMeta
                progress: root.overview.progress
                progressLabel: root.pageModel.textoAvance

                HeroButton {
                    objectName: "seriesPlay"
                    visible: root.overview.showsPlay
                    prominent: true
                    symbol: "play.fill"
                    text: root.overview.playText
                    ToolTip.visible: hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: root.overview.playToolTip
                    onClicked: root.overview.play()
                }
                DownloadSeasonButton {
                    objectName: "seriesSeasonDownload"
                    requests: root.overview.seasonRequests
                }
                HeroCircleButton {
                    objectName: "seriesWatchLater"
                    symbol: root.overview.watchLaterSymbol
                    help: root.overview.watchLaterToolTip
                    tint: "white"
                    onClicked: root.overview.toggleWatchLater()
                }
                HeroCircleButton {
                    objectName: "seriesFavorite"
                    symbol: root.overview.favoriteSymbol
                    help: root.overview.favoriteToolTip
                    tint: root.overview.favoriteTint
                    onClicked: root.overview.toggleFavorite()
                }
            }

            Column {
                x: 56
                width: parent.width - 112
                topPadding: 8
                spacing: 14

                Row {
                    objectName: "overviewLoading"
                    visible: root.overview.state === "loading"
                    topPadding: 30
                    bottomPadding: 30
                    spacing: 10
                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        running: parent.visible
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Cargando temporadas…")
                        textFormat: Text.PlainText
                        color: Colors.secondary
                        font.pixelSize: 13
                    }
                }

                Column {
                    objectName: "overviewFailure"
                    visible: root.overview.state === "error"
                    topPadding: 30
                    bottomPadding: 30
                    spacing: 10
                    Row {
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "exclamationmark.triangle"
                            color: Colors.secondary
                            size: 13
                        }
                        Text {
                            objectName: "overviewFailureMessage"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.pageModel.loadError
                            textFormat: Text.PlainText
                            color: Colors.secondary
                            font.pixelSize: 13
                        }
                    }
                    Button {
                        objectName: "overviewRetry"
                        text: qsTr("Reintentar")
                        onClicked: root.pageModel.retry()
                    }
                }

                Column {
                    objectName: "overviewNoSeasons"
                    visible: root.overview.state === "empty"
                    topPadding: 30
                    bottomPadding: 30
                    spacing: 12
                    Text {
                        text: qsTr("Esta lista no entrega temporadas separadas.")
                        textFormat: Text.PlainText
                        color: Colors.secondary
                        font.pixelSize: 13
                    }
                    Button {
                        objectName: "overviewSeriesPlay"
                        visible: root.overview.showsSeriesPlay
                        highlighted: true
                        icon.source: "image://symbol/play.fill?color=" + encodeURIComponent("white")
                        text: qsTr("Reproducir")
                        onClicked: root.pageModel.playSeries()
                    }
                }

                SeasonTabs {
                    objectName: "seasonTabs"
                    width: parent.width
                    visible: root.overview.state === "seasons" && root.overview.showsSeasonChoice
                    tabs: root.pageModel.seasonTabs
                    onSelect: seasonID => root.pageModel.selectedSeasonID = seasonID
                }

                Item {
                    objectName: "seasonHeading"
                    visible: root.overview.state === "seasons"
                    width: parent.width
                    height: Math.max(headingTexts.implicitHeight, chip.implicitHeight)

                    Row {
                        id: headingTexts
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - chip.width - 10
                        spacing: 12
                        Text {
                            id: seasonName
                            objectName: "seasonHeadingName"
                            width: Math.min(implicitWidth, headingTexts.width - countText.implicitWidth - 12)
                            text: root.overview.seasonName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Colors.primary
                            font.pixelSize: 20
                            font.weight: Font.Bold
                        }
                        Text {
                            id: countText
                            objectName: "seasonHeadingCount"
                            anchors.baseline: seasonName.baseline
                            text: root.overview.seasonCount
                            textFormat: Text.PlainText
                            color: Colors.secondary
                            font.pixelSize: 13
                        }
                    }
                    SmartChip {
                        id: chip
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                Rectangle {
                    visible: root.overview.state === "seasons"
                    width: parent.width
                    height: 1
                    color: Colors.separator
                    opacity: 0.5
                }

                Item { width: 1; height: 0.1 }
            }
        }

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
            x: 56
            width: list.width - 112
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
                onPlay: root.pageModel.playEpisode(overviewRow.episodeID)
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    episodeMenu.episodeID = overviewRow.episodeID
                    episodeMenu.popup()
                }
            }
        }
    }
}
