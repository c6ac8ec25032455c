import QtQuick
import Nabrio

// Up to three big round buttons in the middle of a stage: back 10 s, play or pause, forward 10 s.
Row {
    id: controls

    property bool isPlaying: false
    property bool canSkip: false
    property bool compact: false

    signal playPause()
    signal skip(real seconds)

    spacing: StageChromeRules.centerSpacing(compact)

    Repeater {
        // Read again on a language change.
        model: AppStore.languageRevision >= 0 ? StageChromeRules.centerButtons(controls.isPlaying, controls.canSkip, controls.compact) : []
        CenterButton {
            required property var modelData
            objectName: "center_" + modelData.id
            anchors.verticalCenter: parent.verticalCenter
            symbol: modelData.symbol
            symbolSize: modelData.symbolSize
            diameter: modelData.diameter
            toolTipText: modelData.toolTip
            onClicked: modelData.step === 0 ? controls.playPause() : controls.skip(modelData.step)
        }
    }
}
