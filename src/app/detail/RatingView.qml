import QtQuick
import QtQuick.Controls
import Nabrio

// A title's score on the user's scale (stars on five), with an optional source badge; its
// tooltip and accessibility label spell it all out.
Row {
    id: rating

    property alias rating: helper.rating
    // "ten" or "five".
    property alias scale: helper.scale
    property alias source: helper.source
    // Negative: no count.
    property alias votes: helper.votes
    readonly property alias ratingModel: helper

    spacing: 10

    RatingViewModel {
        id: helper
        languageRevision: AppStore.languageRevision
    }

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: helper.ayuda
    Accessible.role: Accessible.StaticText
    Accessible.name: helper.ayuda

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: helper.fiveScale ? 8 : 5

        SymbolIcon {
            visible: !helper.fiveScale
            anchors.verticalCenter: parent.verticalCenter
            name: "star.fill"
            color: "#ffcc00"
            size: 15
        }
        StarRow {
            objectName: "stars"
            visible: helper.fiveScale
            anchors.verticalCenter: parent.verticalCenter
            symbols: helper.stars
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: helper.fiveScale ? 0 : 5
            Text {
                objectName: "score"
                anchors.baseline: mark.baseline
                text: helper.scoreText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                font.bold: true
            }
            Text {
                id: mark
                text: helper.scaleMark
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.65)
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
    }

    Rectangle {
        objectName: "sourceBadge"
        visible: helper.hasSource
        anchors.verticalCenter: parent.verticalCenter
        width: sourceText.implicitWidth + 14
        height: sourceText.implicitHeight + 6
        radius: 5
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.4)
        Text {
            id: sourceText
            anchors.centerIn: parent
            text: helper.source
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 0.6
        }
    }
}
