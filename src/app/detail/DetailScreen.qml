import QtQuick
import QtQuick.Controls
import Nabrio

// The frame around an opened title: its page (the movie page, or the series page for any other
// kind) with the overview bar or the top bar over it, the back action (buttons and Escape), and
// the favourite, side-panel and downloads buttons. Every rule lives in DetailShellModel.
FocusScope {
    id: detail
    objectName: "detailScreen"

    readonly property alias shellModel: shell

    focus: true
    clip: true
    // The keyboard comes here as soon as the title opens, whatever had it before.
    Component.onCompleted: forceActiveFocus()

    DetailShellModel {
        id: shell
    }

    Rectangle {
        objectName: "detailBackground"
        anchors.fill: parent
        color: shell.blackBackground ? "black" : Colors.backgroundTop
    }

    Loader {
        id: page
        objectName: "detailPage"
        anchors.fill: parent
        anchors.topMargin: shell.topPadding
        active: shell.hasItem
        focus: true
        sourceComponent: shell.pageIsMovie ? moviePage : seriesPage
        onLoaded: shell.refresh()
    }

    Component {
        id: moviePage
        MovieDetailView {
            itemID: shell.itemID
        }
    }
    Component {
        id: seriesPage
        SeriesDetailView {
            itemID: shell.itemID
        }
    }

    // Pointer movement over the screen shows the chrome; in theatre mode and full screen it hides
    // again after a while.
    StageMouseTracking {
        anchors.fill: parent
    }

    Item {
        id: bar
        objectName: "detailBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: shell.overview ? 56 : shell.topBarHeight
        enabled: shell.barShown
        opacity: shell.barShown ? 1 : 0
        transform: Translate {
            y: shell.barOffset
            Behavior on y { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }
        }
        Behavior on opacity { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }

        // The overview bar: floats over the page's header.
        Row {
            objectName: "overviewBar"
            visible: shell.overview
            anchors.verticalCenter: parent.verticalCenter
            x: 96
            width: parent.width - 96 - 24
            spacing: 10

            AbstractButton {
                id: overviewBack
                objectName: "detailBack"
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                implicitHeight: 34
                implicitWidth: overviewBackLabel.implicitWidth + 24
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: shell.overviewBackToolTip
                Accessible.name: qsTr("Volver")
                onClicked: shell.back()
                contentItem: Item { }
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.4)
                    Row {
                        id: overviewBackLabel
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.left"
                            size: 12
                            color: "white"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Volver")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                    }
                }
            }

            Item {
                width: Math.max(8, parent.width - overviewBack.width - overviewFavorite.width - overviewDownloads.width - 30)
                height: 1
            }

            AbstractButton {
                id: overviewFavorite
                objectName: "overviewFavorite"
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                implicitWidth: 34
                implicitHeight: 34
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: shell.favoriteToolTip
                Accessible.name: shell.favoriteToolTip
                onClicked: shell.toggleFavorite()
                contentItem: Item { }
                background: Rectangle {
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.4)
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: shell.favoriteSymbol
                        size: 14
                        color: shell.favoriteTint
                    }
                }
            }

            AbstractButton {
                id: overviewDownloads
                objectName: "overviewDownloads"
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                implicitHeight: 34
                implicitWidth: downloadsLabel.implicitWidth + 24
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Ir a Descargas")
                Accessible.name: qsTr("Descargas")
                onClicked: shell.goToDownloads()
                contentItem: Item { }
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.4)
                    Row {
                        id: downloadsLabel
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.down.circle"
                            size: 12
                            color: "white"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Descargas")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                    }
                }
            }
        }

        // The top bar over the player: measures itself for the page's padding.
        Rectangle {
            id: topBar
            objectName: "detailTopBar"
            visible: !shell.overview
            anchors.fill: parent
            color: Qt.rgba(Colors.windowBackground.r, Colors.windowBackground.g, Colors.windowBackground.b, 0.82)
            onHeightChanged: if (visible) shell.reportBarHeight(height)
            onVisibleChanged: if (visible) shell.reportBarHeight(height)

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: shell.topBarLeading
                width: parent.width - shell.topBarLeading - shell.topBarTrailing
                spacing: 10

                AbstractButton {
                    id: topBack
                    objectName: "detailBack"
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    implicitWidth: topBackLabel.implicitWidth
                    implicitHeight: 28
                    ToolTip.visible: hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: shell.backToolTip
                    Accessible.name: qsTr("Volver")
                    onClicked: shell.back()
                    contentItem: Item { }
                    background: Row {
                        id: topBackLabel
                        spacing: 5
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.left"
                            size: 11
                            color: Colors.primary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Volver")
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Colors.primary
                        }
                    }
                }

                Text {
                    id: topTitle
                    objectName: "detailTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(0, parent.width - topBack.width - 34 * 2 - 8 - 40))
                    text: shell.name
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Colors.primary
                }

                Item {
                    width: Math.max(8, parent.width - topBack.width - topTitle.width - 34 * 2 - 40)
                    height: 1
                }

                AbstractButton {
                    objectName: "topFavorite"
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    implicitWidth: 34
                    implicitHeight: 28
                    ToolTip.visible: hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: "Favorito"
                    Accessible.name: "Favorito"
                    onClicked: shell.toggleFavorite()
                    contentItem: Item { }
                    background: Rectangle {
                        radius: 8
                        color: Colors.field
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: shell.favoriteSymbol
                            size: 14
                            color: shell.favorite ? shell.favoriteTint : Colors.primary
                        }
                    }
                }

                AbstractButton {
                    objectName: "sidePanelButton"
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    implicitWidth: 34
                    implicitHeight: 28
                    ToolTip.visible: hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: shell.sidePanelToolTip
                    Accessible.name: shell.sidePanelToolTip
                    onClicked: shell.toggleSidePanel()
                    contentItem: Item { }
                    background: Rectangle {
                        radius: 8
                        color: shell.sidePanelShown ? Colors.accent : Colors.field
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "sidebar.right"
                            size: 14
                            color: shell.sidePanelShown ? "white" : Colors.primary
                        }
                    }
                }
            }
        }
    }

    // Escape is the back action, in full screen too.
    Shortcut {
        sequence: "Escape"
        enabled: detail.visible
        onActivated: shell.back()
    }
}
