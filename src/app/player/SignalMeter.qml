import QtQuick
import QtQuick.Controls
import Nabrio

// Four bars, lit up to the signal quality's rank in its colour (0 unknown … 4 excellent).
Row {
    id: meter

    property int quality: 0
    property bool compact: false

    spacing: SignalMeterRules.spacing(compact)

    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property int bar: index + 1
            readonly property bool lit: SignalMeterRules.isLit(bar, meter.quality)
            objectName: "signalBar" + bar
            anchors.bottom: parent.bottom
            width: SignalMeterRules.barWidth(meter.compact)
            height: SignalMeterRules.barHeight(bar, meter.compact)
            radius: width / 2
            color: lit ? PanelTones.color(SignalMeterRules.tone(meter.quality), Colors.isDark) : Colors.secondary
            opacity: lit ? 1 : 0.28
            Behavior on color { ColorAnimation { duration: 350; easing: PanelTones.easeOut } }
            Behavior on opacity { NumberAnimation { duration: 350; easing: PanelTones.easeOut } }
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: ToolTips.delay
    ToolTip.text: {
        AppStore.languageRevision; // read again on a language change
        return SignalMeterRules.toolTip(meter.quality)
    }
}
