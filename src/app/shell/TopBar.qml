import QtQuick
import QtQuick.Controls
import Nabrio

// The row across the top of the main window: brand, section tabs with the library menu and the
// downloads tab, the clock and the search, and the action buttons. What it shows and does comes
// from TopBarModel; the bar only lays it out.
Rectangle {
    id: bar
    objectName: "topBar"

    // The add button asks for the playlist editor.
    signal newPlaylistRequested()
    // The round menu button at the trailing end (the menu bar's commands on Linux).
    signal menuRequested(Item anchor)

    readonly property alias model: topModel
    readonly property var choice: topModel.layout(width, brand.implicitWidth, regularMeasure.implicitWidth,
        compactMeasure.implicitWidth, clock.implicitWidth, barField.implicitWidth, trailing.implicitWidth,
        topModel.searchable)
    readonly property bool compactTabs: choice.compactTabs
    // 0: the clock and the field; 1: one of them; 2: the search button, or nothing.
    readonly property int searchArea: choice.area
    readonly property bool popupWanted: topModel.searchPopover && topModel.searchable && searchArea === 2

    implicitHeight: 57
    color: Colors.sidebar

    function focusSearch() {
        if (searchPopup.visible)
            popupField.focusField()
        else if (barField.visible)
            barField.focusField()
    }
    function syncPopup() {
        if (popupWanted && !searchPopup.visible)
            searchPopup.open()
        else if (!popupWanted && searchPopup.visible)
            searchPopup.close()
    }
    onPopupWantedChanged: syncPopup()

    // Fills a menu with the entries as they are now and opens it below `anchor`.
    function openMenu(menu, anchor, entries, titleKey, pick) {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (let i = 0; i < entries.length; ++i) {
            const entry = menuEntry.createObject(null, { text: entries[i][titleKey], symbol: entries[i].symbol })
            const index = i
            entry.triggered.connect(() => pick(index))
            menu.addItem(entry)
        }
        menu.popup(anchor, 0, anchor.height + 4)
    }

    // A menu entry with its symbol before its text.
    Component {
        id: menuEntry

        AppMenuItem {
            id: entry

            property string symbol

            contentItem: Row {
                leftPadding: 4
                rightPadding: 4
                spacing: 7

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.symbol
                    size: 12
                    color: entry.highlighted ? "white" : Colors.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.text
                    textFormat: Text.PlainText
                    font: entry.font
                    color: entry.highlighted ? "white" : Colors.primary
                    elide: Text.ElideRight
                }
            }
        }
    }

    TopBarModel {
        id: topModel
        onNewPlaylistRequested: bar.newPlaylistRequested()
        onFocusSearchField: bar.focusSearch()
    }

    // The search capsule: in the bar, and again in the popover.
    component SearchCapsule: Rectangle {
        id: capsule

        property bool inPopover: false
        readonly property alias input: input

        function focusField() {
            input.forceActiveFocus()
        }

        implicitWidth: searchRow.implicitWidth + 28
        implicitHeight: 36
        radius: height / 2
        color: Colors.field

        Row {
            id: searchRow
            anchors.centerIn: parent
            spacing: 7

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 13
                color: Colors.secondary
            }
            TextField {
                id: input
                objectName: capsule.inPopover ? "popoverSearchField" : "searchField"
                anchors.verticalCenter: parent.verticalCenter
                width: 180
                padding: 0
                background: null
                font.pixelSize: 14
                color: Colors.primary
                placeholderText: qsTr("Buscar")
                placeholderTextColor: Colors.tertiary
                text: AppStore.searchText
                onTextEdited: AppStore.searchText = text
                Keys.onReturnPressed: if (capsule.inPopover) topModel.submitPopover()
                Keys.onEnterPressed: if (capsule.inPopover) topModel.submitPopover()
            }
            Item {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 11
                implicitHeight: 11
                visible: AppStore.searchText.length > 0

                SymbolIcon {
                    anchors.fill: parent
                    name: "xmark.circle.fill"
                    size: 11
                    color: Colors.tertiary
                }
                HoverHandler {
                    id: clearHover
                }
                TapHandler {
                    onTapped: AppStore.searchText = ""
                }
                ToolTip.visible: clearHover.hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Borrar la búsqueda")
            }
        }
    }

    // The tab row, regular or compact.
    component TabRow: Row {
        id: tabRow

        property bool compact: false

        spacing: 4

        Repeater {
            model: topModel.tabs
            delegate: NavTab {
                required property var modelData
                title: modelData.title
                symbol: modelData.symbol
                selected: modelData.section === topModel.currentSection
                compact: tabRow.compact
                objectName: "tab_" + modelData.section
                onActivated: topModel.go(modelData.section)
            }
        }
        Item {
            objectName: "libraryMenuButton"
            implicitWidth: libraryLabel.implicitWidth
            implicitHeight: libraryLabel.implicitHeight

            NavTabLabel {
                id: libraryLabel
                anchors.fill: parent
                title: topModel.libraryTitle
                symbol: "heart.text.square"
                selected: topModel.librarySelected
                compact: tabRow.compact
                chevron: true
            }
            HoverHandler {
                id: libraryHover
            }
            TapHandler {
                onTapped: bar.openMenu(libraryMenu, libraryLabel, topModel.libraryEntries, "title",
                                        index => topModel.go(topModel.libraryEntries[index].section))
            }
            ToolTip.visible: libraryHover.hovered && !libraryMenu.visible
            ToolTip.delay: ToolTips.delay
            ToolTip.text: qsTr("Favoritos, Continuar viendo y lo que ya viste")

            AppMenu {
                id: libraryMenu
            }
        }
        NavTab {
            objectName: "tab_downloads"
            title: topModel.downloadsTitle
            symbol: "arrow.down.circle.fill"
            selected: topModel.downloadsSelected
            compact: tabRow.compact
            badge: topModel.downloadsBadge
            onActivated: topModel.go("downloads")
        }
    }

    // Both forms of the tab row, measured out of sight: the bar keeps the regular one while it fits.
    TabRow {
        id: regularMeasure
        compact: false
        opacity: 0
        enabled: false
        y: -1000
    }
    TabRow {
        id: compactMeasure
        compact: true
        opacity: 0
        enabled: false
        y: -1000
    }

    Row {
        id: leading
        x: 96
        height: 56
        spacing: 22

        Item {
            id: brand
            objectName: "brand"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: brandRow.implicitWidth
            implicitHeight: brandRow.implicitHeight

            Row {
                id: brandRow
                spacing: 9

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    source: "qrc:/Nabrio/symbols/nabrio-logo.svg"
                    sourceSize: Qt.size(64, 64)
                    smooth: true
                    mipmap: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Nabrio"
                    font.pixelSize: 20
                    font.bold: true
                    font.letterSpacing: -0.2
                    color: Colors.primary
                }
            }
            HoverHandler {
                id: brandHover
            }
            TapHandler {
                onTapped: topModel.go("home")
            }
            ToolTip.visible: brandHover.hovered
            ToolTip.delay: ToolTips.delay
            ToolTip.text: topModel.brandHelp
        }

        TabRow {
            id: tabs
            objectName: "tabRow"
            anchors.verticalCenter: parent.verticalCenter
            compact: bar.compactTabs
        }
    }

    Row {
        id: trailingArea
        anchors.right: parent.right
        anchors.rightMargin: 24
        height: 56
        spacing: 22

        Row {
            id: searchRow
            objectName: "searchArea"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 22

            ClockBadge {
                id: clock
                objectName: "clockBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.searchArea === 0 || (bar.searchArea === 1 && !topModel.searchable)
            }
            SearchCapsule {
                id: barField
                objectName: "barSearch"
                anchors.verticalCenter: parent.verticalCenter
                visible: topModel.searchable && bar.searchArea <= 1
            }
            IconCircleButton {
                id: searchButton
                objectName: "searchButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: topModel.searchable && bar.searchArea === 2
                symbol: "magnifyingglass"
                help: topModel.searchHelp
                selected: topModel.searching
                onActivated: topModel.toggleSearchPopover()

                Popup {
                    id: searchPopup
                    objectName: "searchPopover"
                    y: searchButton.height + 8
                    x: searchButton.width - width
                    padding: 12
                    background: Rectangle {
                        radius: 12
                        color: Colors.card
                        border.color: Colors.border
                    }
                    contentItem: SearchCapsule {
                        id: popupField
                        inPopover: true
                    }
                    onOpened: topModel.popoverShown()
                    // Dismissed by the user: the flag follows. Closed because the button went away:
                    // the flag stays, and the popover comes back with the button.
                    onClosed: if (bar.searchArea === 2 && topModel.searchable) topModel.searchPopover = false
                }
            }
        }

        Row {
            id: trailing
            objectName: "actionButtons"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Rectangle {
                id: menuLabel
                objectName: "action_playlistMenu"
                anchors.verticalCenter: parent.verticalCenter
                visible: topModel.showsPlaylistMenu
                implicitWidth: menuRow.implicitWidth + 28
                implicitHeight: 36
                radius: height / 2
                color: Colors.field

                Row {
                    id: menuRow
                    anchors.centerIn: parent
                    spacing: 6

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "rectangle.stack"
                        size: 13
                        color: Colors.primary
                    }
                    Text {
                        objectName: "playlistMenuLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 150)
                        text: topModel.playlistLabel
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Colors.primary
                    }
                }
                HoverHandler {
                    id: menuHover
                }
                TapHandler {
                    onTapped: bar.openMenu(playlistMenu, menuLabel, topModel.playlistEntries, "name",
                                           index => topModel.choosePlaylist(index))
                }
                ToolTip.visible: menuHover.hovered && !playlistMenu.visible
                ToolTip.delay: ToolTips.delay
                ToolTip.text: topModel.playlistMenuHelp

                AppMenu {
                    id: playlistMenu
                }
            }

            Repeater {
                model: topModel.actions
                delegate: IconCircleButton {
                    required property var modelData

                    objectName: "action_" + modelData.kind
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: modelData.enabled
                    symbol: modelData.symbol
                    help: modelData.help
                    prominent: modelData.prominent
                    selected: modelData.selected
                    locked: modelData.locked
                    onActivated: topModel.runAction(modelData.kind)
                }
            }

            IconCircleButton {
                id: menuButton
                objectName: "action_menu"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "line.3.horizontal"
                help: qsTr("Menú")
                onActivated: bar.menuRequested(menuButton)
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Colors.separator
        opacity: 0.35
    }
}
