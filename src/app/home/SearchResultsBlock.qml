import QtQuick
import Nabrio

// One block of the search results: its title and total, its rows, and the note on the titles
// not shown.
Column {
    id: blockView

    property SearchBlock block
    property GlobalSearchModel searchModel
    signal itemOpened(var item)

    spacing: 12
    visible: block !== null && block.shown

    Item {
        width: parent.width
        height: blockTitle.implicitHeight

        Text {
            id: blockTitle
            objectName: "blockTitle"
            text: blockView.block ? blockView.block.title : ""
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.bold: true
            color: Colors.primary
        }
        Text {
            objectName: "blockTotal"
            anchors.left: blockTitle.right
            anchors.leftMargin: 10
            anchors.baseline: blockTitle.baseline
            text: blockView.block ? String(blockView.block.total) : ""
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Colors.secondary
        }
    }

    SearchResultGrid {
        width: parent.width
        rows: blockView.block ? blockView.block.rows : null
        searchModel: blockView.searchModel
        onItemOpened: item => blockView.itemOpened(item)
    }

    Text {
        objectName: "blockNote"
        width: parent.width
        visible: text.length > 0
        text: blockView.block ? blockView.block.note : ""
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: Colors.secondary
        wrapMode: Text.WordWrap
    }
}
