import QtQuick
import QtQuick.Controls
import Nabrio

// One, two or four live players above the live and radio grids, with the toolbar that names the
// active player, tells which screen has the sound, switches the layout and the display modes.
// Every slot, the layout and the flags live in the store; MultiViewModel holds the rules.
Item {
    id: stage
    objectName: "multiViewStage"

    readonly property alias viewModel: vm
    readonly property alias toolbar: bar
    // The grid's height for the room the host gives the stage.
    property real available: height

    implicitHeight: vm.stageHeight(available)
    clip: true

    MultiViewModel {
        id: vm
    }

    Item {
        id: grid
        objectName: "multiViewGrid"
        anchors.left: parent.left
        anchors.right: parent.right
        y: vm.gridTop
        height: vm.gridHeight(stage.available)
        Behavior on y { NumberAnimation { duration: 200; easing: QuickFade.easing } }

        readonly property int columns: vm.layout === 1 ? 1 : 2
        readonly property int rows: vm.layout === 4 ? 2 : 1
        readonly property real cellWidth: (width - (columns - 1) * 10) / columns
        readonly property real cellHeight: (height - (rows - 1) * 10) / rows

        Repeater {
            model: 4

            Item {
                id: cell
                required property int index
                readonly property string identity: vm.slotIds[index] !== undefined ? vm.slotIds[index] : ""
                objectName: "multiViewSlot" + index
                visible: index < vm.layout
                x: (index % 2) * (grid.cellWidth + 10)
                y: Math.floor(index / 2) * (grid.cellHeight + 10)
                width: grid.cellWidth
                height: grid.cellHeight

                // A new identity builds a new player; the same request keeps the running one. The
                // identity is already set when the cell is made, so only a different one rebuilds.
                onIdentityChanged: slotLoader.rebuild()
                Component.onCompleted: slotLoader.rebuild()

                Loader {
                    id: slotLoader
                    objectName: "multiViewSlotLoader" + cell.index
                    anchors.fill: parent

                    property string built
                    property bool hasBuilt: false

                    function rebuild() {
                        if (hasBuilt && built === cell.identity)
                            return
                        hasBuilt = true
                        built = cell.identity
                        sourceComponent = undefined
                        sourceComponent = cell.identity === "" ? emptyComponent : filledComponent
                    }
                }

                Component {
                    id: emptyComponent
                    EmptySlot {
                        index: cell.index
                        isActive: vm.activeSlot === cell.index
                        texts: vm
                        onSelect: function() { vm.activate(cell.index) }
                    }
                }

                Component {
                    id: filledComponent
                    SlotPlayerView {
                        request: vm.requestAt(cell.index)
                        isActive: vm.activeSlot === cell.index
                        isMuted: vm.layout >= 0 && AppStore.activeSlot >= 0 ? vm.isMuted(cell.index) : true
                        onActivate: function() { vm.activate(cell.index) }
                        onClose: function() { vm.closeSlot(cell.index) }
                    }
                }
            }
        }
    }

    ChromeReveal {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: barBox.implicitHeight
        revealed: !vm.floatsToolbar || AppStore.chromeVisible
        edge: "top"

        Item {
            id: barBox
            width: parent.width
            readonly property int outer: vm.floatsToolbar ? 8 : 0
            readonly property int innerX: vm.floatsToolbar ? 12 : 0
            readonly property int innerY: vm.floatsToolbar ? 8 : 0
            implicitHeight: bar.implicitHeight + 2 * outer + 2 * innerY
            // Reported once the toolbar has settled: the report itself changes the toolbar's margins.
            onImplicitHeightChanged: Qt.callLater(barBox.report)
            function report() { vm.reportBarHeight(barBox.implicitHeight) }
            Component.onCompleted: vm.reportBarHeight(implicitHeight)

            Rectangle {
                anchors.fill: parent
                anchors.margins: barBox.outer
                radius: 12
                color: Colors.windowBackground
                opacity: vm.floatsToolbar ? 0.82 : 0
            }

            Row {
                id: bar
                objectName: "multiViewToolbar"
                x: barBox.outer + barBox.innerX
                y: barBox.outer + barBox.innerY
                width: barBox.width - 2 * x
                height: implicitHeight
                spacing: 12

                readonly property real rightWidth: sound.width + layouts.width + buttons.width + 3 * 12

                Row {
                    id: titles
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, bar.width - bar.rightWidth - 8 - 12)
                    // Keeps its place when nothing plays in the active slot.
                    height: 22
                    spacing: 12
                    clip: true

                    Text {
                        objectName: "multiViewTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: vm.hasActiveRequest
                        text: vm.activeTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Colors.primary
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }

                    Text {
                        objectName: "multiViewSubtitle"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: vm.hasActiveRequest && vm.showsSubtitle
                        text: vm.activeSubtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Colors.secondary
                        font.pixelSize: 11
                    }
                }

                Item { width: 8; height: 1 }

                Row {
                    id: sound
                    objectName: "multiViewSound"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: vm.showsSoundLabel
                    width: visible ? implicitWidth : 0
                    spacing: 5

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "speaker.wave.2.fill"
                        color: Colors.secondary
                        size: 9
                    }

                    Text {
                        objectName: "multiViewSoundLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: vm.soundLabel
                        textFormat: Text.PlainText
                        color: Colors.secondary
                        font.pixelSize: 10
                    }
                }

                Row {
                    id: layouts
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: vm.screensLabel
                        textFormat: Text.PlainText
                        color: Colors.secondary
                        font.pixelSize: 10
                    }

                    Item { width: 4; height: 1 }

                    Repeater {
                        model: [1, 2, 4]

                        AbstractButton {
                            id: layoutButton
                            required property int modelData
                            objectName: "multiViewLayout" + modelData
                            width: 26
                            height: 22
                            hoverEnabled: true
                            ToolTip.visible: hovered
                            ToolTip.delay: ToolTips.delay
                            ToolTip.text: vm.layout >= 0 ? vm.layoutHelp(modelData) : ""
                            onClicked: vm.chooseLayout(modelData)
                            background: Rectangle {
                                radius: 6
                                color: vm.layout === layoutButton.modelData ? Colors.accent : Colors.field
                            }
                            contentItem: Text {
                                text: layoutButton.modelData
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: vm.layout === layoutButton.modelData ? "white" : Colors.primary
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }

                Row {
                    id: buttons
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    MultiViewButton {
                        objectName: "multiViewInspector"
                        symbol: "waveform.path.ecg"
                        help: vm.inspectorHelp
                        on: vm.inspectorOn
                        onClicked: vm.toggleInspector()
                    }
                    MultiViewButton {
                        objectName: "multiViewExpand"
                        symbol: vm.expandSymbol
                        help: vm.expandHelp
                        onClicked: vm.toggleExpanded()
                    }
                    MultiViewButton {
                        objectName: "multiViewTheater"
                        symbol: "rectangle.inset.filled"
                        help: vm.theaterHelp
                        onClicked: vm.toggleTheater()
                    }
                    MultiViewButton {
                        objectName: "multiViewFullScreen"
                        symbol: "arrow.up.left.and.arrow.down.right"
                        help: vm.fullScreenHelp
                        onClicked: {
                            const win = stage.Window.window
                            if (win)
                                win.visibility = win.visibility === Window.FullScreen ? Window.Windowed : Window.FullScreen
                        }
                    }
                    MultiViewButton {
                        objectName: "multiViewCloseAll"
                        symbol: "xmark"
                        help: vm.closeAllHelp
                        onClicked: vm.closeAll()
                    }
                }
            }
        }
    }

    StageMouseTracking {
        anchors.fill: parent
    }
}
