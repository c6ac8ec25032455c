import QtQuick
import QtQuick.Controls
import Nabrio

// One button for a whole season: says how far its downloads are and asks for every episode
// still missing. Disabled when nothing is missing; nothing shown without episodes.
Item {
    id: root

    objectName: "downloadSeasonButton"

    // PlaybackRequests, one per episode, in display order.
    property var requests: []
    // Only the symbol (beside the player); the text stays the tooltip's.
    property bool iconOnly: false
    readonly property SeasonDownloadModel model: seasonModel

    SeasonDownloadModel {
        id: seasonModel
        engine: DownloadManager
        requests: root.requests
        languageRevision: AppStore.languageRevision
    }

    visible: seasonModel.visible
    implicitWidth: seasonModel.visible ? control.implicitWidth : 0
    implicitHeight: seasonModel.visible ? control.implicitHeight : 0

    Button {
        id: control
        objectName: "seasonControl"
        anchors.fill: parent
        enabled: seasonModel.enabled
        hoverEnabled: true
        text: seasonModel.text
        display: root.iconOnly ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
        icon.source: seasonModel.symbol.length === 0 ? ""
            : "image://symbol/" + encodeURIComponent(seasonModel.symbol) + "?color="
              + encodeURIComponent(Colors.primary.toString())
        icon.width: 14
        icon.height: 14
        font.pixelSize: 13
        ToolTip.visible: hovered && seasonModel.help.length > 0
        ToolTip.delay: ToolTips.delay
        ToolTip.text: seasonModel.help
        onClicked: seasonModel.click()
    }
}
