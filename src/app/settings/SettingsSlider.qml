import QtQuick
import QtQuick.Controls
import Nabrio

// A settings slider with its value in whole seconds beside it. Moving it reports the position
// through `moved`; the owner writes a value within the range and the slider follows it.
Row {
    id: sliderRow

    property real value
    property real from
    property real to
    property real stepSize: 5
    property string label

    signal moved(real position)

    spacing: 8

    Slider {
        id: slider
        objectName: "settingsSlider"
        anchors.verticalCenter: parent.verticalCenter
        width: 150
        from: sliderRow.from
        to: sliderRow.to
        stepSize: sliderRow.stepSize
        snapMode: Slider.SnapAlways
        value: sliderRow.value
        onMoved: {
            sliderRow.moved(slider.value)
            slider.value = Qt.binding(function() { return sliderRow.value })
        }
    }
    Text {
        objectName: "settingsSliderLabel"
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        horizontalAlignment: Text.AlignRight
        text: sliderRow.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Colors.primary
    }
}
