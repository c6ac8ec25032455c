import QtQuick
import QtQuick.Controls
import Nabrio

// A titled row of the home screen: the heading, an optional detail text and action link, over a
// horizontal line of cards built as the scroll reaches them.
Column {
    id: row

    property string title
    property string detail
    property string actionTitle
    // Whether the row has an action; its link shows only with a title too.
    property bool hasAction: false
    // Height of the row's cards (hover growth included in the padding around them).
    property real cardHeight: 200
    property alias model: list.model
    property alias delegate: list.delegate
    readonly property alias list: list

    signal action()

    spacing: 8

    Item {
        objectName: "heading"
        x: 48
        width: row.width - 96
        height: titleText.implicitHeight

        Text {
            id: titleText
            objectName: "rowTitle"
            text: row.title
            textFormat: Text.PlainText
            font.pixelSize: 19
            font.bold: true
            color: Colors.primary
        }
        Text {
            objectName: "rowDetail"
            visible: row.detail.length > 0
            anchors.left: titleText.right
            anchors.leftMargin: 10
            anchors.right: link.visible ? link.left : parent.right
            anchors.rightMargin: 10
            anchors.baseline: titleText.baseline
            text: row.detail
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Colors.secondary
            elide: Text.ElideRight
        }
        AbstractButton {
            id: link
            objectName: "rowLink"
            visible: HomeCards.showsLink(row.actionTitle, row.hasAction)
            anchors.right: parent.right
            anchors.verticalCenter: titleText.verticalCenter
            width: linkRow.implicitWidth
            height: linkRow.implicitHeight
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: ToolTips.delay
            ToolTip.text: row.actionTitle
            onClicked: row.action()
            background: Item {}
            contentItem: Item {}

            Row {
                id: linkRow
                spacing: 4

                Text {
                    id: linkText
                    text: row.actionTitle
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

    // The cards, padded 8 above and below; the line does not clip, so a hovered card may grow.
    Item {
        width: row.width
        height: row.cardHeight + 16

        ListView {
            id: list
            objectName: "cards"
            y: 8
            width: parent.width
            height: row.cardHeight
            orientation: ListView.Horizontal
            spacing: 16
            leftMargin: 48
            rightMargin: 48
            boundsBehavior: Flickable.StopAtBounds
        }
    }
}
