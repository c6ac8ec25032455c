import QtQuick
import QtQuick.Controls
import Nabrio

// The premieres block of the home screen: its title, the switch between movies and series, the
// link to the premieres' category and the poster cards of the kind shown.
Column {
    id: block

    required property HomeViewModel viewModel

    // The kind shown; its change cross-fades the cards.
    readonly property string shownKind: viewModel.tipoEstrenosVisible

    spacing: 8
    onShownKindChanged: fade.restart()

    Item {
        objectName: "premieresHeader"
        x: 48
        width: block.width - 96
        height: 30

        Row {
            id: leading
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: block.viewModel.estrenos.title
                textFormat: Text.PlainText
                font.pixelSize: 19
                font.bold: true
                color: Colors.primary
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Repeater {
                    model: ["movie", "series"]
                    delegate: AbstractButton {
                        id: segment
                        required property string modelData
                        readonly property bool selected: block.viewModel.tipoEstrenosVisible === modelData
                        objectName: "premieresSegment_" + modelData
                        enabled: modelData === "movie" ? block.viewModel.premiereMoviesEnabled
                                                      : block.viewModel.premiereSeriesEnabled
                        opacity: enabled ? 1 : 0.4
                        height: 30
                        width: label.implicitWidth + 28
                        focusPolicy: Qt.NoFocus
                        onClicked: block.viewModel.tipoEstrenos = modelData
                        background: Rectangle {
                            radius: 15
                            color: segment.selected ? "white" : Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.1)
                        }
                        contentItem: Item { }

                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: segment.modelData === "movie" ? qsTr("Películas") : qsTr("Series")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: segment.selected ? "black" : Colors.primary
                        }
                    }
                }
            }
        }

        AbstractButton {
            id: link
            objectName: "premieresLink"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: linkRow.implicitWidth
            height: linkRow.implicitHeight
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: ToolTips.delay
            ToolTip.text: block.viewModel.estrenosToolTip
            onClicked: block.viewModel.estrenos.follow()
            background: Item { }
            contentItem: Item { }

            Row {
                id: linkRow
                spacing: 4

                Text {
                    id: linkText
                    text: block.viewModel.estrenos.actionTitle
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Colors.secondary
                }
                SymbolIcon {
                    anchors.verticalCenter: linkText.verticalCenter
                    name: "chevron.right"
                    color: Colors.secondary
                    size: 9
                }
            }
        }
    }

    Item {
        width: block.width
        height: 296

        ListView {
            id: cards
            objectName: "premieresCards"
            y: 8
            width: parent.width
            height: 280
            orientation: ListView.Horizontal
            spacing: 16
            leftMargin: 48
            rightMargin: 48
            boundsBehavior: Flickable.StopAtBounds
            model: block.viewModel.estrenos
            delegate: PosterCard {
                required property int index
                required item
                required badge
                width: 160
                onActivated: block.viewModel.estrenos.activate(index)
            }

            // The cards cross-fade when the kind shown changes.
            NumberAnimation {
                id: fade
                target: cards
                property: "opacity"
                from: 0
                to: 1
                duration: 200
                easing: HomeMotion.dotsEasing
            }
        }
    }
}
