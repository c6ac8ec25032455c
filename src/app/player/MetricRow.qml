import QtQuick
import Nabrio

// One label and its value on a line; a long value loses characters in its middle.
Item {
    id: metric

    property string label
    property string value
    property string tone // "" plain, else a PanelTones name

    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)
    width: parent ? parent.width : implicitWidth
    implicitWidth: labelText.implicitWidth + 10 + valueText.implicitWidth

    Text {
        id: labelText
        objectName: "metricLabel"
        anchors.left: parent.left
        anchors.baseline: valueText.baseline
        text: metric.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Colors.secondary
    }
    Text {
        id: valueText
        objectName: "metricValue"
        anchors.right: parent.right
        width: Math.min(implicitWidth, Math.max(0, metric.width - labelText.implicitWidth - 10))
        horizontalAlignment: Text.AlignRight
        text: metric.value
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font.pixelSize: 11
        color: PanelTones.color(metric.tone, Colors.isDark)
    }
}
