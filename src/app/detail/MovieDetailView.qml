import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nabrio

// The page of an opened movie: its overview (header with play, download, watch-later and
// favourite buttons) or its player with the information panel beside it. Everything it decides
// lives in MovieDetailModel.
FocusScope {
    id: page
    objectName: "movieDetailView"

    // The opened item's identifier.
    property string itemID

    readonly property alias pageModel: pageModel

    MovieDetailModel {
        id: pageModel
        itemID: page.itemID
    }

    Component.onCompleted: pageModel.appear()

    // Return presses the play button while the overview shows and no text field has the keyboard.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: page.visible && !pageModel.showsPlayer
            && !(page.Window.activeFocusItem instanceof TextInput)
        onActivated: pageModel.play()
    }

    Loader {
        objectName: "movieOverviewLoader"
        anchors.fill: parent
        active: !pageModel.showsPlayer
        sourceComponent: overview
    }

    Loader {
        objectName: "moviePlayerLoader"
        anchors.fill: parent
        active: pageModel.showsPlayer
        sourceComponent: playerLayout
    }

    Component {
        id: overview

        Rectangle {
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.backgroundTop }
                GradientStop { position: 1; color: Colors.backgroundBottom }
            }

            Flickable {
                id: scroller
                objectName: "movieOverview"
                anchors.fill: parent
                contentWidth: width
                contentHeight: hero.height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                TitleHero {
                    id: hero
                    width: scroller.width
                    height: implicitHeight
                    item: pageModel.ficha
                    extraMeta: pageModel.extraMeta
                    progress: pageModel.progress
                    progressLabel: pageModel.progressLabel

                    HeroButton {
                        objectName: "moviePlay"
                        prominent: true
                        symbol: "play.fill"
                        text: pageModel.playText
                        ToolTip.visible: hovered
                        ToolTip.delay: ToolTips.delay
                        ToolTip.text: pageModel.playToolTip
                        onClicked: pageModel.play()
                    }
                    DownloadButton {
                        objectName: "movieDownload"
                        request: pageModel.request
                        style: "hero"
                        diameter: 28
                    }
                    HeroCircleButton {
                        objectName: "movieWatchLater"
                        symbol: pageModel.watchLaterSymbol
                        help: pageModel.watchLaterToolTip
                        tint: "white"
                        onClicked: pageModel.toggleWatchLater()
                    }
                    HeroCircleButton {
                        objectName: "movieFavorite"
                        symbol: pageModel.favoriteSymbol
                        help: pageModel.favoriteToolTip
                        tint: pageModel.favoriteTint
                        onClicked: pageModel.toggleFavorite()
                    }
                }
            }
        }
    }

    Component {
        id: playerLayout

        Item {
            id: layout

            Loader {
                objectName: "moviePlayerHolder"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: parent.width - panel.width
                active: pageModel.hasRequest
                sourceComponent: PlayerScreen {
                    request: pageModel.request
                    showsHeader: pageModel.showsHeader
                    stageButtons: true
                }
            }

            Item {
                id: panel
                objectName: "movieSidePanel"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: pageModel.showsSidePanel ? 291 : 0
                visible: width > 0
                clip: true
                Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

                Rectangle {
                    width: 1
                    height: parent.height
                    color: Colors.separator
                }
                Rectangle {
                    x: 1
                    width: 290
                    height: parent.height
                    color: Colors.sidebar

                    Flickable {
                        anchors.fill: parent
                        contentWidth: width
                        contentHeight: infoPanel.height
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                        Column {
                            id: infoPanel
                            objectName: "movieInfoPanel"
                            width: 290
                            padding: 14
                            spacing: 12

                            RemoteImage {
                                objectName: "panelArtwork"
                                width: 262
                                height: 180
                                url: pageModel.panelArtwork
                                fallbackSymbol: "film"
                                radius: 8
                            }
                            Text {
                                objectName: "panelTitle"
                                width: 262
                                text: pageModel.panelTitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: Colors.primary
                            }
                            DownloadButton {
                                id: panelDownloadButton
                                objectName: "panelDownload"
                                visible: pageModel.panelDownload && panelDownloadButton.model.visible
                                request: pageModel.request
                                style: "pill"
                                diameter: 28
                            }
                            Column {
                                objectName: "panelFacts"
                                spacing: 5
                                Repeater {
                                    model: pageModel.panelFacts
                                    delegate: Row {
                                        required property var modelData
                                        spacing: 5
                                        SymbolIcon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: modelData.symbol
                                            size: 11
                                            color: Colors.secondary
                                        }
                                        Text {
                                            width: 240
                                            text: modelData.text
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 11
                                            color: Colors.secondary
                                        }
                                    }
                                }
                            }
                            TextEdit {
                                objectName: "panelPlot"
                                visible: text.length > 0
                                width: 262
                                text: pageModel.panelPlot
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                activeFocusOnPress: false
                                wrapMode: TextEdit.Wrap
                                font.pixelSize: 12
                                color: Colors.primary
                                selectionColor: Colors.accent
                            }
                            CastSection {
                                width: 262
                                cast: pageModel.panelCast
                                director: pageModel.panelDirector
                                isSeries: false
                                compact: true
                            }
                        }
                    }
                }
            }
        }
    }
}
