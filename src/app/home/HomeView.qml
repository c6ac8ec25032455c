import QtQuick
import QtQuick.Controls
import Nabrio

// The home section. Without playlists it invites to add one; while the catalogue loads it says
// so; otherwise the carousel of new titles (or one featured title) and the rows, under a floating
// search field whose results take their place while the search has more than white space.
Item {
    id: home
    objectName: "homeView"

    readonly property alias searchBar: searchBar
    readonly property alias viewModel: vm

    HomeViewModel {
        id: vm
    }

    NoPlaylistsView {
        objectName: "noPlaylists"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        height: 340
        visible: vm.body === "empty"
    }

    Column {
        objectName: "homeLoading"
        anchors.centerIn: parent
        spacing: 10
        visible: vm.body === "loading"

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            running: parent.visible
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Terminando de cargar tu catálogo…")
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Colors.secondary
        }
    }

    Item {
        anchors.fill: parent
        visible: vm.body === "content"

        Loader {
            objectName: "searchResultsLoader"
            anchors.fill: parent
            active: vm.showsResults
            sourceComponent: GlobalSearchResults {
                id: results
                query: AppStore.searchText
                topPadding: 80
                onItemOpened: item => results.searchModel.openInStore(item)
            }
        }

        Flickable {
            id: scroller
            objectName: "homeRows"
            anchors.fill: parent
            visible: !vm.showsResults
            contentWidth: width
            contentHeight: stack.height + 44
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { }

            Column {
                id: stack
                width: scroller.width
                spacing: 34

                Loader {
                    objectName: "carouselLoader"
                    width: parent.width
                    active: vm.showsCarousel
                    visible: active
                    sourceComponent: HomeCarousel {
                        objectName: "homeCarousel"
                        width: stack.width
                        slides: vm.slides
                        onPlay: feature => vm.play(feature)
                        onInfo: feature => vm.info(feature)
                    }
                }
                Loader {
                    objectName: "heroLoader"
                    width: parent.width
                    active: vm.showsHero
                    visible: active
                    sourceComponent: HomeHero {
                        objectName: "homeHero"
                        width: stack.width
                        destacado: vm.destacado
                        hasInfo: true
                        onPlay: vm.play(vm.destacado)
                        onInfo: vm.info(vm.destacado)
                    }
                }

                HomeRow {
                    id: continueRow
                    objectName: "rowContinuar"
                    width: parent.width
                    visible: vm.continuar.count > 0
                    title: vm.continuar.title
                    detail: vm.continuar.detail
                    actionTitle: vm.continuar.actionTitle
                    hasAction: true
                    cardHeight: HomeCards.wideImageHeight(300) + 48
                    model: vm.continuar
                    onAction: vm.continuar.follow()
                    delegate: WideCard {
                        id: wide
                        required property int index
                        required title
                        required subtitle
                        required art
                        required progress
                        required badge
                        width: 300
                        badgeTint: Qt.rgba(0, 0, 0, 0.72)
                        onActivated: vm.continuar.activate(index)

                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: menu.popup()
                        }
                        AppMenu {
                            id: menu
                            AppMenuItem {
                                text: qsTr("Eliminar de Continuar viendo")
                                onTriggered: vm.continuar.remove(wide.index)
                            }
                        }
                    }
                }

                HomeRow {
                    objectName: "rowDescargas"
                    width: parent.width
                    visible: vm.descargas.count > 0
                    title: vm.descargas.title
                    detail: vm.descargas.detail
                    actionTitle: vm.descargas.actionTitle
                    hasAction: true
                    cardHeight: HomeCards.wideImageHeight(240) + 48
                    model: vm.descargas
                    onAction: vm.descargas.follow()
                    delegate: WideCard {
                        id: offline
                        required property int index
                        required title
                        required subtitle
                        required art
                        required badge
                        required property string recordID
                        width: 240
                        badgeSymbol: "checkmark"
                        badgeTint: Qt.rgba(0.12, 0.48, 0.3, 1)
                        onActivated: vm.descargas.activate(index)
                        onRecordIDChanged: vm.completeArtwork(recordID)
                        Component.onCompleted: vm.completeArtwork(recordID)
                    }
                }

                HomePremieres {
                    objectName: "premieres"
                    width: parent.width
                    visible: vm.estrenos.count > 0
                    viewModel: vm
                }

                Repeater {
                    model: [vm.latestSeries, vm.latestMovies, vm.suggestedSeries, vm.suggestedMovies]
                    delegate: HomeRow {
                        id: posterRow
                        required property var modelData
                        required property int index
                        objectName: "rowPosters" + index
                        width: stack.width
                        visible: modelData.count > 0
                        title: modelData.title
                        detail: modelData.detail
                        actionTitle: modelData.actionTitle
                        hasAction: true
                        cardHeight: 280
                        model: modelData
                        onAction: modelData.follow()
                        delegate: PosterCard {
                            required property int index
                            required item
                            required badge
                            width: 160
                            onActivated: posterRow.modelData.activate(index)
                        }
                    }
                }

                HomeRow {
                    objectName: "rowCanales"
                    width: parent.width
                    visible: vm.canales.count > 0
                    title: vm.canales.title
                    detail: vm.canales.detail
                    actionTitle: vm.canales.actionTitle
                    hasAction: true
                    cardHeight: 170
                    model: vm.canales
                    onAction: vm.canales.follow()
                    delegate: ChannelCard {
                        required property int index
                        required item
                        objectName: "channelCard_" + index
                        onActivated: vm.canales.activate(index)
                    }
                }
            }
        }

        HomeSearchBar {
            id: searchBar
            anchors.horizontalCenter: parent.horizontalCenter
            y: 14
            width: Math.min(parent.width - 96, 760)
        }
    }
}
