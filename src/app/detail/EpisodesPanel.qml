import QtQuick
import QtQuick.Controls
import Nabrio

// The episode list beside the player: series name, season picker, season download and watched
// count, then the season's compact rows (a click plays one; the playing one shows the speaker).
// While the seasons load, fail or are missing it shows that state instead.
Rectangle {
    id: root
    objectName: "seriesEpisodePanel"

    required property SeriesDetailModel pageModel
    required property SeriesOverviewModel overview

    color: Colors.sidebar

    // Showing the panel fetches the season's TMDB episodes again.
    Component.onCompleted: pageModel.runEpisodeTask()

    EpisodeMenu {
        id: episodeMenu
        objectName: "panelEpisodeMenu"
        overview: root.overview
    }

    Column {
        objectName: "panelLoading"
        anchors.centerIn: parent
        visible: root.overview.state === "loading"
        spacing: 9
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20
            height: 20
            running: parent.visible
        }
        Text {
            text: qsTr("Cargando temporadas…")
            textFormat: Text.PlainText
            color: Colors.secondary
            font.pixelSize: 11
        }
    }

    Column {
        objectName: "panelFailure"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        visible: root.overview.state === "error"
        spacing: 9
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            color: "#f5c518"
            size: 22
        }
        Text {
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.pageModel.loadError
            textFormat: Text.PlainText
            color: Colors.secondary
            font.pixelSize: 11
        }
        Button {
            objectName: "panelRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Reintentar")
            onClicked: root.pageModel.retry()
        }
    }

    Column {
        objectName: "panelNoSeasons"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        visible: root.overview.state === "empty"
        spacing: 12
        Text {
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Esta lista no entrega temporadas separadas.")
            textFormat: Text.PlainText
            color: Colors.secondary
            font.pixelSize: 11
        }
        Button {
            objectName: "panelSeriesPlay"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.overview.showsSeriesPlay
            highlighted: true
            icon.source: "image://symbol/play.fill?color=" + encodeURIComponent("white")
            text: qsTr("Reproducir")
            onClicked: root.pageModel.playSeries()
        }
    }

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        visible: root.overview.state === "seasons"

        Text {
            objectName: "panelHeading"
            x: 12
            width: parent.width - 24
            topPadding: 12
            text: root.pageModel.seriesName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Colors.primary
            font.pixelSize: 14
            font.weight: Font.Bold
        }

        Item {
            objectName: "panelSeasonBar"
            width: parent.width
            height: Math.max(picker.visible ? picker.implicitHeight : 0, seasonDownload.implicitHeight, watchedCount.implicitHeight) + 24

            ComboBox {
                id: picker
                objectName: "panelSeasonPicker"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 24 - barEnd.width - 10)
                visible: root.overview.showsSeasonChoice
                model: root.overview.seasonNames
                currentIndex: root.overview.pickerIndex
                onActivated: index => root.overview.pickSeason(index)
            }

            Row {
                id: barEnd
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                DownloadSeasonButton {
                    id: seasonDownload
                    objectName: "panelSeasonDownload"
                    anchors.verticalCenter: parent.verticalCenter
                    requests: root.overview.seasonRequests
                    iconOnly: true
                }
                Text {
                    id: watchedCount
                    objectName: "panelWatchedCount"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.overview.showsPanelCount
                    text: root.overview.panelCount
                    textFormat: Text.PlainText
                    color: root.overview.panelCountComplete ? Colors.accent : Colors.secondary
                    font.pixelSize: 10
                }
            }
        }
    }

    ListView {
        id: panelList
        objectName: "seriesPanelList"
        visible: root.overview.state === "seasons"
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 9
        anchors.rightMargin: 9
        bottomMargin: 10
        clip: true
        spacing: 2
        model: root.overview.state === "seasons" ? root.pageModel.episodes : null
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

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
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton) {
                        episodeMenu.episodeID = panelRow.episodeID
                        episodeMenu.popup()
                    } else {
                        root.pageModel.playEpisode(panelRow.episodeID)
                    }
                }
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
                hovering: rowHover.hovered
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
