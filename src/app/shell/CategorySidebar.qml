import QtQuick
import QtQuick.Controls
import Nabrio

// The column of the current section's categories beside the catalogue: header with the total,
// the filter field, and the rows. The filter and the selection live in the store.
Rectangle {
    id: sidebar
    objectName: "categorySidebar"

    readonly property alias categories: categoryModel

    implicitWidth: 232
    color: Qt.rgba(Colors.sidebar.r, Colors.sidebar.g, Colors.sidebar.b, Colors.sidebar.a * 0.6)

    CategorySidebarModel {
        id: categoryModel
    }

    Rectangle {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 1
        color: Colors.border
    }

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1

        Item {
            width: parent.width
            implicitHeight: heading.implicitHeight + 20

            Text {
                id: heading
                x: 16
                y: 12
                text: qsTr("CATEGORÍAS")
                font.pixelSize: 9
                font.bold: true
                font.letterSpacing: 0.9
                color: Colors.tertiary
            }
            Text {
                objectName: "categoryTotal"
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 12
                text: categoryModel.total
                font.pixelSize: 9
                color: Colors.tertiary
            }
        }

        Item {
            width: parent.width
            implicitHeight: filterBox.height + 8

            Rectangle {
                id: filterBox
                x: 12
                width: parent.width - 24
                height: filterRow.implicitHeight + 12
                radius: 8
                color: Colors.field

                Row {
                    id: filterRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 9
                    anchors.rightMargin: 9
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "line.3.horizontal.decrease"
                        size: 9
                        color: Colors.secondary
                    }
                    TextField {
                        id: filterField
                        objectName: "categoryFilter"
                        anchors.verticalCenter: parent.verticalCenter
                        width: filterRow.width - 15 - (clearFilter.visible ? 16 : 0)
                        padding: 0
                        background: null
                        font.pixelSize: 11
                        color: Colors.primary
                        placeholderText: qsTr("Filtrar")
                        placeholderTextColor: Colors.tertiary
                        text: AppStore.categoryFilter
                        onTextEdited: AppStore.categoryFilter = text
                    }
                    Item {
                        id: clearFilter
                        objectName: "clearCategoryFilter"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: AppStore.categoryFilter.length > 0
                        implicitWidth: 10
                        implicitHeight: 10

                        SymbolIcon {
                            anchors.fill: parent
                            name: "xmark.circle.fill"
                            size: 10
                            color: Colors.tertiary
                        }
                        HoverHandler {
                            id: clearHover
                        }
                        TapHandler {
                            onTapped: AppStore.categoryFilter = ""
                        }
                        ToolTip.visible: clearHover.hovered
                        ToolTip.delay: ToolTips.delay
                        ToolTip.text: qsTr("Quitar el filtro de categorías")
                    }
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "categoryList"
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        leftMargin: 8
        rightMargin: 8
        bottomMargin: 12
        spacing: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: categoryModel.rows

        delegate: CategoryRow {
            required property int index
            required property var model

            objectName: "categoryRow_" + index
            width: ListView.view.width - 16
            title: model.title
            symbol: model.symbol
            countText: model.countText
            isSelected: model.selected
            onActivated: categoryModel.choose(index)
        }

        footer: Item {
            width: ListView.view ? ListView.view.width - 16 : 0
            implicitHeight: categoryModel.showsNoMatch ? noMatch.implicitHeight + 10 : 0

            Text {
                id: noMatch
                objectName: "noCategoryMatches"
                y: 10
                x: 9
                visible: categoryModel.showsNoMatch
                text: qsTr("Ninguna categoría coincide.")
                font.pixelSize: 10
                color: Colors.tertiary
            }
        }

        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }
    }
}
