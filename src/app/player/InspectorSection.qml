import QtQuick
import Nabrio

// A titled group of rows; the caller gives the title already upper-cased.
Column {
    id: section

    property string title
    default property alias rows: body.data

    spacing: 8

    Text {
        objectName: "sectionTitle"
        text: section.title
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.letterSpacing: 0.7
        color: Colors.secondary
    }
    Column {
        id: body
        width: section.width
        spacing: 7
    }
}
