import QtQuick
import Nabrio

// The page of an opened series, for now: its name; the shell's back closes it.
FocusScope {
    id: page
    objectName: "seriesDetailView"

    // The opened item's identifier.
    property string itemID

    DetailShellModel {
        id: opened
    }

    Component.onCompleted: {
        AppStore.detailHasOverview = false
        AppStore.detailOverview = false
    }

    Text {
        objectName: "seriesName"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: opened.itemID === page.itemID ? opened.name : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 26
        font.weight: Font.Bold
        color: "white"
    }
}
