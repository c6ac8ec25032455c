import QtQuick
import QtQuick.Controls
import Nabrio

// The screen of the browse and library sections: the store's visible list as a grid of cards,
// with the multi-view stage above live and radio grids, the genre banner, the empty or loading
// panel and each card's context menu. The rules live in CatalogViewModel.
Item {
    id: catalog
    objectName: "catalogView"

    readonly property alias viewModel: vm
    readonly property alias grid: grid
    readonly property alias cardMenu: cardMenu

    CatalogViewModel {
        id: vm
    }

    // The multi-view stage above live and radio grids, while a slot it shows holds a channel.
    Item {
        id: stageBox
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: vm.showsStage
        height: visible ? vm.stageTopPadding + stageLoader.height + vm.stageBottomPadding : 0

        Loader {
            id: stageLoader
            x: vm.stageSidePadding
            y: vm.stageTopPadding
            width: parent.width - 2 * vm.stageSidePadding
            active: vm.showsStage
            sourceComponent: MultiViewStage {
                available: vm.stageHeight(catalog.width, catalog.height)
            }
        }
    }

    Item {
        id: banner
        objectName: "genreBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: stageBox.bottom
        visible: vm.showsBanner
        height: visible ? 14 + bannerRow.height + 12 : 0

        Item {
            id: bannerRow
            x: 24
            y: 14
            width: parent.width - 48
            height: Math.max(genreTitle.implicitHeight, 30)

            Text {
                id: genreTitle
                objectName: "genreTitle"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - genreCount.implicitWidth - clearGenre.width - 24)
                text: vm.bannerTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 26
                font.bold: true
                color: Colors.primary
            }
            Text {
                id: genreCount
                objectName: "genreCount"
                anchors.left: genreTitle.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: vm.bannerCount
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Colors.secondary
            }
            AbstractButton {
                id: clearGenre
                objectName: "clearGenre"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 30
                leftPadding: 12
                rightPadding: 12
                focusPolicy: Qt.NoFocus
                text: qsTr("Quitar el género")
                Accessible.name: text
                contentItem: Row {
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "xmark"
                        size: 10
                        color: Colors.primary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: clearGenre.text
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Colors.primary
                    }
                }
                background: Rectangle {
                    radius: height / 2
                    color: Colors.field
                }
                onClicked: vm.clearGenre()
            }
        }
    }

    Item {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: banner.bottom
        anchors.bottom: parent.bottom
        visible: !vm.stageExpanded

        GridView {
            id: grid
            objectName: "catalogGrid"
            // The grid's own width holds the columns and the space after the last one, so that
            // GridView finds exactly the columns the rules give.
            readonly property real columnsWidth: Math.max(0, content.width - 48)
            readonly property real cardWidth: vm.cellWidth(columnsWidth)
            readonly property int columnCount: vm.columns(columnsWidth)
            x: 24 + Math.max(0, (columnsWidth - columnCount * (cardWidth + 13) + 13) / 2)
            width: columnCount * (cellWidth) + 1
            height: parent.height
            visible: vm.showsGrid
            clip: true
            topMargin: 4
            bottomMargin: 24
            cellWidth: cardWidth + 13
            cellHeight: vm.cellHeight
            model: AppStore.visibleItems
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            // At the screen's edge rather than beside the last column.
            ScrollBar.vertical: ScrollBar {
                parent: content
                x: content.width - width
                height: content.height
            }

            delegate: Item {
                id: cell
                required property int index
                required property string itemID
                required property string name
                required property var logo

                width: grid.cellWidth
                height: grid.cellHeight

                // The view pools and reuses this cell, not the card inside it: the card hears
                // of it from here, so that it withdraws its guide request while pooled.
                GridView.onPooled: card.cardModel.disappear()
                GridView.onReused: card.cardModel.appear()

                MouseArea {
                    id: cardArea
                    objectName: "cardArea"
                    width: card.width
                    height: card.height
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton)
                            catalog.openMenu(cell.index, cardArea, mouse.x, mouse.y)
                        else
                            vm.open(cell.index)
                    }
                }
                MediaCard {
                    id: card
                    objectName: "card_" + cell.itemID
                    width: grid.cardWidth
                    item: cell.itemID.length >= 0 && cell.name.length >= 0 && cell.logo !== null && cell.index >= 0
                          ? AppStore.visibleItems.itemAt(cell.index) : undefined
                }
            }

            footer: Item {
                width: grid.width
                height: footerText.visible ? footerText.implicitHeight + 22 : 0

                Text {
                    id: footerText
                    objectName: "catalogFooter"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: vm.footer.length > 0
                    text: vm.footer
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Colors.secondary
                }
            }
        }

        EmptyStateView {
            objectName: "catalogEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: vm.emptyCase.length > 0 && vm.emptyCase !== "loading"
            symbol: vm.emptySymbol
            title: vm.emptyTitle
            message: vm.emptyMessage
        }

        Column {
            objectName: "catalogLoading"
            anchors.centerIn: parent
            spacing: 9
            visible: vm.emptyCase === "loading"

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 20
                height: 20
                running: parent.visible
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: vm.loadingText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Colors.secondary
            }
        }
    }

    // The context menu of the card at `row`, as the store stands when it opens.
    function openMenu(row, anchor, x, y) {
        cardMenu.row = row
        cardMenu.entries = vm.menuFor(row)
        cardMenu.request = vm.windowRequest(row)
        cardMenu.popup(anchor, x, y)
    }
    function entryOf(action) {
        for (let i = 0; i < cardMenu.entries.length; ++i) {
            if (cardMenu.entries[i].action === action)
                return cardMenu.entries[i]
        }
        return null
    }

    AppMenu {
        id: cardMenu
        objectName: "cardMenu"

        property int row: -1
        property var entries: []
        property var request

        AppMenuItem {
            id: forgetEntry
            objectName: "menuForget"
            readonly property var entry: cardMenu.entries.length >= 0 ? catalog.entryOf("forget") : null
            visible: entry !== null
            height: visible ? implicitHeight : 0
            text: entry ? entry.title : ""
            contentItem: Text {
                leftPadding: 4
                text: forgetEntry.text
                textFormat: Text.PlainText
                font: forgetEntry.font
                color: forgetEntry.highlighted ? "white" : Colors.red
                verticalAlignment: Text.AlignVCenter
            }
            onTriggered: vm.trigger(cardMenu.row, "forget")
        }
        MenuSeparator {
            visible: forgetEntry.visible
            height: visible ? implicitHeight : 0
        }
        AppMenuItem {
            objectName: "menuFavorite"
            readonly property var entry: cardMenu.entries.length >= 0 ? catalog.entryOf("favorite") : null
            visible: entry !== null
            height: visible ? implicitHeight : 0
            text: entry ? entry.title : ""
            onTriggered: vm.trigger(cardMenu.row, "favorite")
        }
        AppMenuItem {
            objectName: "menuPlayNext"
            readonly property var entry: cardMenu.entries.length >= 0 ? catalog.entryOf("playNext") : null
            visible: entry !== null
            height: visible ? implicitHeight : 0
            text: entry ? entry.title : ""
            onTriggered: vm.trigger(cardMenu.row, "playNext")
        }
        AppMenuItem {
            objectName: "menuOpenInWindow"
            readonly property var entry: cardMenu.entries.length >= 0 ? catalog.entryOf("openInWindow") : null
            visible: entry !== null
            height: visible ? implicitHeight : 0
            text: entry ? entry.title : ""
            onTriggered: PlayerWindows.open(cardMenu.request)
        }
    }
}
