import QtQuick
import QtQuick.Controls
import Nabrio

// Artwork at an address: the picture, a small spinner while it loads, else the fallback text
// or symbol. A movie's or series' poster is tried when the address gives nothing.
Item {
    id: root

    property url url
    // Fill the frame (cropping) instead of fitting inside it.
    property bool fill: false
    property string fallbackSymbol
    property string fallbackText
    property real insets: 0
    // Corners of the frame the picture is clipped to.
    property real radius: 0
    property var posterFallback
    // The fallback symbol's tint and size (always-dark views such as the audio-only stage).
    property color symbolColor: Colors.tertiary
    property real symbolSize: 22
    // Blur radius of the picture in points (a soft backdrop); 0 for none.
    property real blur: 0

    readonly property alias controller: controller

    RemoteImageController {
        id: controller
        url: root.url
        posterFallback: root.posterFallback
        fallbackText: root.fallbackText
    }

    RoundedPicture {
        objectName: "picture"
        anchors.fill: parent
        visible: controller.mode === RemoteImageController.Picture
        address: controller.shownAddress
        fill: root.fill
        insets: root.insets
        radius: root.radius
        blur: root.blur
    }

    BusyIndicator {
        objectName: "spinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        opacity: 0.5
        visible: controller.mode === RemoteImageController.Spinner
        running: visible
    }

    Text {
        objectName: "fallbackText"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        visible: controller.mode === RemoteImageController.FallbackText
        text: root.fallbackText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
        font.pixelSize: 19
        font.weight: Font.DemiBold
        color: Colors.secondary
    }

    SymbolIcon {
        objectName: "fallbackSymbol"
        anchors.centerIn: parent
        visible: controller.mode === RemoteImageController.FallbackSymbol
        name: root.fallbackSymbol
        size: root.symbolSize
        color: root.symbolColor
    }
}
