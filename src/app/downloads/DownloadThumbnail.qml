import QtQuick
import Nabrio

// The picture of a download: its poster file, else its logo, else a placeholder by kind. A
// poster that cannot be read falls back without a message and is tried again on the next show.
Item {
    id: thumbnail

    required property string recordId
    required property DownloadsScreenModel screen
    property real radius: 7

    readonly property url posterSource: screen.failedCount >= 0 ? screen.posterSource(recordId) : ""
    readonly property url logoSource: screen.logoSource(recordId)
    readonly property bool posterShown: poster.status === Image.Ready
    readonly property bool logoShown: !posterShown && logo.status === Image.Ready

    clip: true

    Rectangle {
        anchors.fill: parent
        radius: thumbnail.radius
        color: Qt.alpha(Colors.secondary, 0.2)
        visible: !thumbnail.posterShown && !thumbnail.logoShown

        SymbolIcon {
            anchors.centerIn: parent
            name: thumbnail.screen.placeholderSymbol(thumbnail.recordId)
            size: Math.min(parent.height * 0.45, 24)
            color: Colors.secondary
        }
    }
    Image {
        id: poster
        anchors.fill: parent
        source: thumbnail.posterSource
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        visible: status === Image.Ready
    }
    Image {
        id: logo
        anchors.fill: parent
        source: poster.status === Image.Error || String(thumbnail.posterSource).length === 0 ? thumbnail.logoSource : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: thumbnail.logoShown
    }
}
