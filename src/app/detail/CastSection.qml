import QtQuick
import QtQuick.Controls
import Nabrio

// A title's cast: the heading with the director line, then a row of person chips (TMDB people,
// else the names of the playlist's cast text). Nothing at all when there is neither.
Column {
    id: section

    property alias cast: helper.cast
    property alias director: helper.director
    property alias isSeries: helper.isSeries
    property alias compact: helper.compact
    property alias people: helper.people
    readonly property alias sectionModel: helper
    // The colours its texts take: the program's, or an always-dark set over artwork.
    property ColorSet tones: Colors

    visible: helper.shows
    spacing: helper.columnSpacing

    CastSectionModel {
        id: helper
        languageRevision: AppStore.languageRevision
    }

    Row {
        spacing: 10
        Text {
            id: heading
            objectName: "castHeading"
            text: helper.heading
            textFormat: Text.PlainText
            font.pixelSize: Math.round(helper.headingSize)
            font.bold: true
            font.letterSpacing: 0.8
            color: section.tones.secondary
        }
        Text {
            objectName: "direccion"
            visible: helper.direccion.length > 0
            anchors.baseline: heading.baseline
            text: helper.direccion
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: Math.round(helper.direccionSize)
            color: section.tones.secondary
        }
    }

    Flickable {
        id: scroller
        objectName: "castScroller"
        visible: helper.entries.length > 0
        width: section.width > 0 ? section.width : chips.width
        height: chips.height + 4
        contentWidth: chips.width
        contentHeight: chips.height + 4
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Accessible.role: Accessible.List
        Accessible.name: helper.accessibleLabel

        Row {
            id: chips
            y: 2
            spacing: helper.chipSpacing

            Repeater {
                objectName: "castChips"
                model: helper.entries
                delegate: Column {
                    id: chip
                    required property var modelData
                    objectName: "chip_" + modelData.entryId
                    spacing: 6

                    HoverHandler {
                        id: chipHover
                    }
                    ToolTip.visible: chipHover.hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: chip.modelData.toolTip

                    PersonAvatar {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: chip.modelData.name
                        photo: chip.modelData.photo
                        size: helper.avatarSize
                    }
                    Column {
                        width: helper.textWidth
                        spacing: 2
                        Text {
                            objectName: "chipName"
                            width: parent.width
                            text: chip.modelData.name
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: helper.nameSize
                            font.weight: helper.nameBold ? Font.DemiBold : Font.Normal
                            color: section.tones.primary
                        }
                        Text {
                            objectName: "chipCharacter"
                            visible: helper.showsCharacters && chip.modelData.character.length > 0
                            width: parent.width
                            text: chip.modelData.character
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: section.tones.secondary
                        }
                    }
                }
            }
        }
    }
}
