import QtQuick
import QtQuick.Controls
import Nabrio

// What went wrong with a playback, in plain words: what to try, retry, switch the live format
// when the failure and the stage allow it, and the technical details with a copyable report.
ScrollView {
    id: view

    property var failure // a PlaybackFailure from the engine
    property bool compact: false
    // The stage can switch the live format; the button also needs the failure to allow it.
    property bool canOfferSwitchFormat: false
    readonly property alias viewModel: facts

    signal retryRequested()
    signal switchFormatRequested()

    contentWidth: availableWidth
    clip: true

    FailureViewModel {
        id: facts
        value: view.failure
        compact: view.compact
        hasSwitchAction: view.canOfferSwitchFormat
        languageRevision: AppStore.languageRevision
    }

    Column {
        id: content
        x: facts.padding
        y: facts.padding
        width: view.availableWidth - 2 * facts.padding
        spacing: facts.blockSpacing
        bottomPadding: facts.padding
        readonly property real textWidth: Math.min(440, width)

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle.fill"
            color: PanelTones.color("yellow", Colors.isDark)
            size: facts.iconSize
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.textWidth
            spacing: 7
            Text {
                objectName: "failureHeadline"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: facts.headline
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: facts.headlineSize
                font.weight: Font.DemiBold
                color: Colors.primary
            }
            Text {
                objectName: "failureSummary"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: facts.summary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: facts.summarySize
                color: Colors.secondary
            }
        }

        Rectangle {
            objectName: "suggestionsBox"
            visible: facts.showsSuggestions
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.textWidth
            height: suggestions.implicitHeight + 28
            radius: 12
            color: Colors.card
            Column {
                id: suggestions
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 8
                Repeater {
                    model: facts.suggestions
                    Row {
                        required property string modelData
                        spacing: 8
                        SymbolIcon {
                            y: 2
                            name: "arrow.turn.down.right"
                            color: Colors.accent
                            size: 10
                        }
                        TextEdit {
                            width: suggestions.width - 18
                            text: modelData
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 12
                            color: Colors.primary
                        }
                    }
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            PanelButton {
                objectName: "retryButton"
                text: qsTr("Reintentar")
                symbol: "arrow.clockwise"
                prominent: true
                large: !view.compact
                onClicked: view.retryRequested()
            }
            PanelButton {
                objectName: "switchFormatButton"
                visible: facts.showsSwitchFormat
                text: qsTr("Cambiar formato")
                large: !view.compact
                onClicked: view.switchFormatRequested()
            }
            PanelButton {
                objectName: "detailsButton"
                visible: facts.showsDetailsButton
                text: facts.detailsButtonText
                large: !view.compact
                onClicked: facts.toggleTechnical()
            }
        }

        Rectangle {
            objectName: "technicalSection"
            visible: facts.showsTechnicalSection
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.textWidth
            height: technical.implicitHeight + 28
            radius: 12
            color: Colors.card
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing: PanelTones.easeInOut } }
            Column {
                id: technical
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 9
                Repeater {
                    model: facts.technicalRows
                    Column {
                        required property var modelData
                        width: technical.width
                        spacing: 2
                        Text {
                            text: modelData.key
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                            color: Colors.secondary
                        }
                        TextEdit {
                            objectName: "technicalValue"
                            width: parent.width
                            text: modelData.value
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                            font.family: "monospace"
                            font.pixelSize: 11
                            color: Colors.primary
                        }
                    }
                }
                PanelButton {
                    objectName: "copyReportButton"
                    text: qsTr("Copiar informe")
                    symbol: "doc.on.doc"
                    link: true
                    onClicked: facts.copyReport()
                }
            }
        }
    }
}
