import QtQuick
import QtQuick.Controls
import Nabrio

// What the library holds for the query: the blocks of movies and series, or a message with
// suggestions when nothing matches. The rules live in GlobalSearchModel.
Item {
    id: results
    objectName: "globalSearchResults"

    // The query as typed, untrimmed.
    property string query
    property real topPadding: 0
    readonly property alias searchModel: gsm

    signal itemOpened(var item)

    GlobalSearchModel {
        id: gsm
        query: results.query
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: results.topPadding + column.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: column
            x: 48
            y: results.topPadding
            width: flick.width - 96
            spacing: 24

            Text {
                objectName: "searchHint"
                visible: gsm.phase === "hint"
                text: qsTr("Escribe al menos dos letras para buscar.")
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Colors.secondary
            }

            BusyIndicator {
                objectName: "searchProgress"
                visible: gsm.phase === "progress"
                running: visible
                width: 22
                height: 22
            }

            SearchResultsBlock {
                objectName: "firstBlock"
                width: column.width
                visible: gsm.phase === "blocks" && gsm.first.shown
                block: gsm.first
                searchModel: gsm
                onItemOpened: item => results.itemOpened(item)
            }

            SearchResultsBlock {
                objectName: "secondBlock"
                width: column.width
                visible: gsm.phase === "blocks" && gsm.second.shown
                block: gsm.second
                searchModel: gsm
                onItemOpened: item => results.itemOpened(item)
            }

            Column {
                objectName: "noResults"
                width: column.width
                visible: gsm.phase === "none"
                spacing: 14

                Text {
                    objectName: "noResultsTitle"
                    width: parent.width
                    text: gsm.noResultsTitle
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.bold: true
                    color: Colors.primary
                    wrapMode: Text.WordWrap
                }
                Text {
                    text: qsTr("Prueba con otra palabra o con menos letras.")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Colors.secondary
                }
                Text {
                    objectName: "suggestionsTitle"
                    visible: gsm.suggestions.count > 0
                    topPadding: 8
                    text: qsTr("Quizá te guste")
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Colors.primary
                }
                SearchResultGrid {
                    width: parent.width
                    visible: gsm.suggestions.count > 0
                    rows: gsm.suggestions
                    searchModel: gsm
                    onItemOpened: item => results.itemOpened(item)
                }
            }
        }
    }
}
