import QtQuick
import QtQuick.Controls
import Nabrio

// The header of a title's overview: backdrop, title, tagline, facts, score, genres, progress, the
// page's own buttons (its children) followed by the trailer button, plot and cast, with the
// poster on the right when there is no real backdrop. Always drawn in the dark palette.
Item {
    id: hero
    objectName: "titleHero"

    // A MediaItem.
    property var item
    property string kicker
    property var extraMeta: []
    property real progress: 0
    property string progressLabel
    // The page's action buttons, placed first in the action row.
    default property alias actions: actionsHolder.data

    readonly property alias heroModel: heroModel

    implicitHeight: Math.max(580, heroModel.topMargin + body.height + 40)
    clip: true

    TitleHeroModel {
        id: heroModel
        item: hero.item
        kicker: hero.kicker
        extraMeta: hero.extraMeta
        progress: hero.progress
        progressLabel: hero.progressLabel
        castSection: cast.sectionModel
        languageRevision: AppStore.languageRevision
    }

    HeroBackdrop {
        id: backdrop
        objectName: "heroBackdrop"
        anchors.fill: parent
        url: heroModel.pictureAddress
        sharp: heroModel.sharp
    }

    Item {
        id: body
        x: 56
        width: Math.max(0, hero.width - 112)
        height: Math.max(info.height, poster.visible ? poster.height : 0)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40

        Column {
            id: info
            objectName: "heroInfo"
            anchors.bottom: parent.bottom
            width: Math.max(0, Math.min(820, body.width - (poster.visible ? poster.width + 44 + 10 : 0)))
            spacing: 16

            Text {
                objectName: "heroKicker"
                visible: heroModel.shownKicker.length > 0
                width: parent.width
                text: heroModel.shownKicker
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 1.1
                color: Qt.rgba(1, 1, 1, 0.7)
                elide: Text.ElideRight
            }

            Item {
                width: parent.width
                height: titleText.contentHeight

                // Finds the size at which the title fits on two lines (down to half).
                Text {
                    id: fitter
                    visible: false
                    width: parent.width
                    height: 2 * 70
                    text: heroModel.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 29
                    font.pixelSize: 58
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -1.2
                }
                Text {
                    objectName: "heroTitleShadow"
                    x: 0
                    y: 2
                    width: parent.width
                    text: titleText.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: titleText.font
                    color: Qt.rgba(0, 0, 0, 0.35)
                }
                TextEdit {
                    id: titleText
                    objectName: "heroTitle"
                    width: parent.width
                    text: heroModel.name
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: false
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: Math.max(29, fitter.fontInfo.pixelSize)
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -1.2
                    color: "white"
                    selectionColor: Colors.accent
                }
            }

            Text {
                objectName: "heroTagline"
                visible: heroModel.tagline.length > 0
                width: parent.width
                text: heroModel.tagline
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 15
                font.weight: Font.Medium
                font.italic: true
                color: Qt.rgba(1, 1, 1, 0.75)
            }

            Text {
                objectName: "heroMeta"
                visible: heroModel.meta.length > 0
                width: parent.width
                text: heroModel.meta
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.85)
            }

            RatingView {
                objectName: "heroRating"
                visible: heroModel.showsScore
                rating: heroModel.score
                scale: heroModel.ratingScale
                source: heroModel.scoreSource
                votes: heroModel.votes
            }

            Row {
                objectName: "heroGenres"
                visible: heroModel.genres.length > 0
                spacing: 8

                Repeater {
                    model: heroModel.genres
                    delegate: GenreChip {
                        required property string modelData
                        required property int index
                        objectName: "genreChip_" + index
                        title: modelData
                        toolTipText: AppStore.languageRevision >= 0 ? heroModel.genreToolTip(modelData) : ""
                        onClicked: heroModel.browseGenre(modelData)
                    }
                }
            }

            Row {
                objectName: "heroProgress"
                visible: heroModel.showsProgress
                spacing: 12

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 240
                    height: 4

                    Rectangle {
                        anchors.fill: parent
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.22)
                    }
                    Rectangle {
                        objectName: "heroProgressFill"
                        width: heroModel.progressFill
                        height: 4
                        radius: 2
                        color: Colors.accent
                    }
                }
                Text {
                    objectName: "heroProgressLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text.length > 0
                    text: heroModel.progressLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }

            Row {
                objectName: "heroActions"
                topPadding: 2
                spacing: 12

                Row {
                    id: actionsHolder
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                }
                TrailerButton {
                    objectName: "heroTrailer"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: heroModel.trailerKeys.length > 0
                    title: heroModel.name
                    keys: heroModel.trailerKeys
                }
            }

            Item {
                visible: heroModel.plot.length > 0
                width: Math.min(680, parent.width)
                height: plotText.height + 4

                TextEdit {
                    id: plotText
                    objectName: "heroPlot"
                    y: 4
                    width: parent.width
                    // At most six lines.
                    height: Math.min(contentHeight, 6 * Math.ceil(fontMetrics.lineSpacing))
                    clip: true
                    text: heroModel.plot
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: false
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 15
                    color: Qt.rgba(1, 1, 1, 0.88)
                    selectionColor: Colors.accent
                }
                FontMetrics {
                    id: fontMetrics
                    font: plotText.font
                }
            }

            CastSection {
                id: cast
                objectName: "heroCast"
                width: Math.min(820, parent.width)
                topPadding: 4
                cast: heroModel.cast
                director: heroModel.direccion
                isSeries: heroModel.isSeries
                compact: false
                tones: Colors.dark
            }
        }

        Rectangle {
            id: poster
            objectName: "heroPoster"
            visible: heroModel.showsPoster
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 230
            height: 345
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.06)

            RemoteImage {
                anchors.fill: parent
                url: heroModel.posterAddress
                fill: true
                radius: 14
                fallbackSymbol: heroModel.posterSymbol
                fallbackText: heroModel.posterInitials
            }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.12)
            }
        }
    }
}
