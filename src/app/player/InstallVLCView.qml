import QtQuick
import QtQuick.Controls
import Nabrio

// Shown instead of a player when a stream needs the VLC engine and libVLC cannot start on this
// computer: names the container and, in the full panel, how to install the engine's packages.
ScrollView {
    id: view

    property url url // the address of the stream the stage was asked to play
    property bool compact: false
    readonly property alias viewModel: facts

    contentWidth: availableWidth
    clip: true

    InstallVLCModel {
        id: facts
        url: view.url
        compact: view.compact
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
            name: "shippingbox"
            color: Colors.accent
            size: facts.iconSize
        }
        Text {
            objectName: "installTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.textWidth
            horizontalAlignment: Text.AlignHCenter
            text: facts.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: facts.titleSize
            font.weight: Font.DemiBold
            color: Colors.primary
        }
        Text {
            objectName: "installExplanation"
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.textWidth
            horizontalAlignment: Text.AlignHCenter
            text: facts.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: facts.explanationSize
            color: Colors.secondary
        }

        Rectangle {
            objectName: "installSteps"
            visible: facts.showsSteps
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.textWidth
            height: steps.implicitHeight + 32
            radius: 12
            color: Colors.card
            Column {
                id: steps
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8

                Repeater {
                    model: facts.stepsBeforeCommand
                    InstallStep {
                        required property var modelData
                        width: steps.width
                        number: modelData.number
                        text: modelData.text
                    }
                }
                TextEdit {
                    objectName: "installCommand"
                    x: 24
                    width: steps.width - 24
                    text: facts.command
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                    font.family: "monospace"
                    font.pixelSize: 11
                    color: Colors.primary
                }
                Repeater {
                    model: facts.stepsAfterCommand
                    InstallStep {
                        required property var modelData
                        width: steps.width
                        number: modelData.number
                        text: modelData.text
                    }
                }
                PanelButton {
                    objectName: "copyCommandButton"
                    text: facts.copyButtonText
                    symbol: "doc.on.doc"
                    prominent: true
                    onClicked: facts.copyCommand()
                    ToolTip.visible: hovered
                    ToolTip.delay: ToolTips.delay
                    ToolTip.text: facts.copyButtonHelp
                }
            }
        }
    }
}
