import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The stage's top bar: live badge, title and subtitle, notice, signal meter group, muted symbol,
// clock and close button, each when its rule says so.
Rectangle {
    id: chrome

    property string title
    property string subtitle
    property bool isLive: false
    property bool compact: false
    property bool showMeter: false
    property int quality: 0
    property string bitrateText
    property string qualityLabel
    property bool isPlayingState: false
    property real position: 0
    property real duration: 0
    property string notice
    property string engineLabel
    property bool isMuted: false
    // A function, or null for no close button.
    property var onClose: null

    readonly property int secondarySize: 10

    implicitHeight: row.implicitHeight + 2 * StageChromeRules.verticalPadding(compact)
    color: Qt.rgba(0.08, 0.08, 0.1, 0.55) // thin dark material

    RowLayout {
        id: row
        objectName: "chromeRow"
        anchors {
            left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
            leftMargin: StageChromeRules.horizontalPadding(chrome.compact)
            rightMargin: StageChromeRules.horizontalPadding(chrome.compact)
        }
        spacing: StageChromeRules.spacing(chrome.compact)

        LiveBadge {
            objectName: "chromeLiveBadge"
            visible: chrome.isLive
            compact: chrome.compact
        }
        Column {
            id: titles
            spacing: 1
            Layout.fillWidth: true
            Layout.minimumWidth: 40
            Layout.rightMargin: 6 - row.spacing > 0 ? 6 - row.spacing : 0
            Text {
                objectName: "chromeTitle"
                width: parent.width
                text: chrome.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: StageChromeRules.titleSize(chrome.compact)
                font.weight: chrome.compact ? Font.Medium : Font.DemiBold
            }
            Text {
                objectName: "chromeSubtitle"
                width: parent.width
                visible: StageChromeRules.showsSubtitle(chrome.compact, chrome.subtitle)
                text: chrome.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Colors.dark.secondary
                font.pixelSize: 10
            }
        }
        Row {
            id: trailing
            spacing: row.spacing

            Text {
                objectName: "chromeNotice"
                anchors.verticalCenter: parent.verticalCenter
                visible: StageChromeRules.showsNotice(chrome.compact, chrome.notice)
                text: chrome.notice
                textFormat: Text.PlainText
                maximumLineCount: 1
                color: "orange"
                font.pixelSize: 10
            }
            Rectangle {
                objectName: "chromeMeterGroup"
                anchors.verticalCenter: parent.verticalCenter
                visible: StageChromeRules.showsMeterGroup(chrome.showMeter, chrome.isPlayingState)
                width: meterRow.implicitWidth + (chrome.compact ? 0 : 18)
                height: meterRow.implicitHeight + (chrome.compact ? 0 : 10)
                radius: height / 2
                color: chrome.compact ? "transparent" : Qt.rgba(0.08, 0.08, 0.1, 0.5)
                Row {
                    id: meterRow
                    anchors.centerIn: parent
                    spacing: 6
                    SignalMeter {
                        anchors.verticalCenter: parent.verticalCenter
                        quality: chrome.quality
                        compact: true
                    }
                    Text {
                        objectName: "chromeBitrate"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !chrome.compact
                        text: chrome.bitrateText
                        textFormat: Text.PlainText
                        color: Colors.dark.secondary
                        font.pixelSize: 10
                        font.family: "monospace"
                    }
                    Rectangle {
                        objectName: "chromeQualityLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chrome.qualityLabel.length > 0
                        width: qualityText.implicitWidth + 10
                        height: qualityText.implicitHeight + 3
                        radius: 4
                        color: Qt.rgba(1, 1, 1, 0.12)
                        Text {
                            id: qualityText
                            anchors.centerIn: parent
                            text: chrome.qualityLabel
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: chrome.compact ? 9 : 10
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        objectName: "chromeEngine"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !chrome.compact
                        text: chrome.engineLabel
                        textFormat: Text.PlainText
                        color: Colors.dark.secondary
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                    }
                }
            }
            SymbolIcon {
                objectName: "chromeMuted"
                anchors.verticalCenter: parent.verticalCenter
                visible: chrome.isMuted
                name: "speaker.slash.fill"
                color: Colors.dark.secondary
                size: 11
            }
            Text {
                objectName: "chromeClock"
                anchors.verticalCenter: parent.verticalCenter
                visible: StageChromeRules.showsClock(chrome.compact, chrome.isLive, chrome.duration)
                text: StageChromeRules.clockText(chrome.position, chrome.duration)
                textFormat: Text.PlainText
                color: Colors.dark.secondary
                font.pixelSize: 10
                font.family: "monospace"
            }
            AbstractButton {
                id: closeButton
                objectName: "chromeClose"
                anchors.verticalCenter: parent.verticalCenter
                visible: StageChromeRules.showsClose(typeof chrome.onClose === "function")
                implicitWidth: 16
                implicitHeight: 16
                contentItem: SymbolIcon {
                    name: "xmark.circle.fill"
                    color: Colors.dark.secondary
                    size: 13
                }
                onClicked: chrome.onClose()
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: qsTr("Cerrar esta pantalla")
            }
        }
    }
}
