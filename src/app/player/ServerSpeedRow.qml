import QtQuick
import QtQuick.Controls
import Nabrio

// "Is the server fast enough for this stream?": a measure button, the required and measured
// rates and the verdict. Its state lives in `row` for as long as this item stays in place.
Column {
    id: speed

    property url url
    property string userAgent
    property real requiredMbps: 0
    property real durationSeconds: 0
    readonly property alias row: row

    spacing: 6
    bottomPadding: 4

    ServerSpeedRowModel {
        id: row
        url: speed.url
        userAgent: speed.userAgent
        requiredMbps: speed.requiredMbps
        durationSeconds: speed.durationSeconds
        languageRevision: AppStore.languageRevision
    }

    PanelButton {
        objectName: "measureButton"
        text: row.buttonText
        symbol: "speedometer"
        busy: row.measuring
        enabled: !row.measuring
        onClicked: row.measure()
        ToolTip.visible: hovered
        ToolTip.delay: ToolTips.delay
        ToolTip.text: qsTr("Descarga unos segundos de la emisión para medir a qué velocidad llega")
    }
    MetricRow {
        objectName: "requiredRow"
        visible: row.showsRequiredRow
        label: qsTr("Necesario")
        value: row.requiredText
    }
    Text {
        objectName: "noAnswerText"
        visible: row.state === "noAnswer"
        width: speed.width
        text: row.noAnswerText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 10
        color: Colors.secondary
    }
    Text {
        objectName: "pauseHint"
        visible: row.state === "idle" || row.state === "measuring"
        width: speed.width
        text: row.pauseHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 9
        color: Colors.secondary
    }
    MetricRow {
        objectName: "speedValueRow"
        visible: row.hasResult
        label: qsTr("Velocidad")
        value: row.speedText
    }
    MetricRow {
        objectName: "measuredRequiredRow"
        visible: row.hasResult
        label: qsTr("Necesario")
        value: row.requiredText
    }
    Text {
        objectName: "verdictText"
        visible: row.hasResult
        width: speed.width
        text: row.verdictText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 10
        color: PanelTones.color(row.verdictTone, Colors.isDark)
    }
}
