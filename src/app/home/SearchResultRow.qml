import QtQuick
import QtQuick.Controls
import Nabrio

// One title found by the global search: artwork, name, kind badge, year and rating on a card;
// the whole card opens it.
AbstractButton {
    id: row

    property string name
    property string kindLabel
    property bool isSeries: false
    property string year
    property string rating
    property url logo
    property string fallbackSymbol
    property string initials
    property var item
    property string accessibleName

    padding: 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: accessibleName

    background: Rectangle {
        radius: 12
        color: row.hovered ? Colors.cardHover : Colors.card
    }

    contentItem: Item {
        implicitHeight: 81

        Item {
            id: artwork
            width: 54
            height: 81

            RemoteImage {
                objectName: "rowArtwork"
                anchors.fill: parent
                url: row.logo
                fill: true
                fallbackSymbol: row.fallbackSymbol
                fallbackText: row.initials
                radius: 7
                posterFallback: row.item
            }
        }

        Column {
            anchors.left: artwork.right
            anchors.leftMargin: 14
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                objectName: "rowName"
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Colors.primary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Row {
                spacing: 8

                Rectangle {
                    objectName: "kindBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    width: kindText.implicitWidth + 16
                    height: kindText.implicitHeight + 6
                    radius: height / 2
                    color: row.isSeries ? Colors.cyan : Colors.accent

                    Text {
                        id: kindText
                        anchors.centerIn: parent
                        text: row.kindLabel
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.bold: true
                        color: "white"
                    }
                }
                Text {
                    objectName: "rowYear"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.year.length > 0
                    text: row.year
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Colors.secondary
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.rating.length > 0
                    spacing: 4

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "star.fill"
                        size: 12
                        color: Colors.secondary
                    }
                    Text {
                        objectName: "rowRating"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.rating
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Colors.secondary
                    }
                }
            }
        }

        SymbolIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 12
            color: Colors.tertiary
        }
    }
}
