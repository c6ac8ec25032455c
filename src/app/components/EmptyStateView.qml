import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The centred message of a screen with nothing to show yet, with an optional call to action.
// The texts come already translated from whoever uses it.
Item {
    id: view

    property string symbol
    property string title
    property string message
    // No button unless there is both a title and an action.
    property string actionTitle
    property string actionSymbol
    property bool hasAction: false

    signal actionTriggered()

    readonly property bool showsButton: EmptyState.showsButton(actionTitle, hasAction)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: view.width
        spacing: 11

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: view.symbol
            color: Colors.tertiary
            size: 34
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: column.width
            text: view.title
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Colors.primary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Text {
            id: messageText
            objectName: "emptyStateMessage"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(implicitWidth, 340, column.width)
            text: view.message
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Colors.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        AbstractButton {
            id: actionButton
            objectName: "emptyStateAction"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: view.showsButton
            focusPolicy: Qt.NoFocus
            implicitHeight: 38
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            leftPadding: 20
            rightPadding: 20
            text: view.actionTitle
            Accessible.name: view.actionTitle

            contentItem: Row {
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: view.actionSymbol
                    color: "white"
                    size: 14
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: actionButton.text
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }

            background: Rectangle {
                radius: height / 2
                color: Colors.accent
            }

            onClicked: view.actionTriggered()
        }
    }
}
