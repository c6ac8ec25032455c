import QtQuick
import QtQuick.Controls
import Nabrio

// The search field at the top of the home screen. It edits the store's search text as it is
// typed; a click anywhere on the capsule focuses it, and so does "Buscar" (Ctrl+F) in home. Drawn
// in the dark colours whatever the window's appearance.
FocusScope {
    id: bar
    objectName: "homeSearchBar"

    readonly property alias field: field
    readonly property alias barModel: helper
    readonly property real borderOpacity: helper.borderOpacity(field.activeFocus)

    implicitWidth: 760
    implicitHeight: 44

    HomeSearchBarModel {
        id: helper
        onFocusRequested: field.forceActiveFocus()
    }

    // The soft shadow under the capsule.
    Rectangle {
        x: 2
        y: 6
        width: parent.width - 4
        height: parent.height
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.35)
        opacity: 0.35
    }

    Rectangle {
        id: capsule
        objectName: "searchCapsule"
        anchors.fill: parent
        radius: height / 2
        color: Colors.dark.card
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.35)
        }
    }

    Rectangle {
        objectName: "searchBorder"
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, bar.borderOpacity)
        Behavior on border.color {
            ColorAnimation {
                duration: QuickFade.duration
                easing: QuickFade.easing
            }
        }
    }

    // The whole capsule takes the click, not only the field.
    MouseArea {
        objectName: "searchCapsuleArea"
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onClicked: field.forceActiveFocus()
    }

    Row {
        x: 16
        width: parent.width - 32
        height: parent.height
        spacing: 9

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            color: Qt.rgba(1, 1, 1, 0.75)
            size: 14
        }

        TextField {
            id: field
            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 14 - 9 - (clearButton.visible ? clearButton.width + 9 : 0)
            focus: true
            background: null
            leftPadding: 0
            rightPadding: 0
            text: AppStore.searchText
            placeholderText: qsTr("Buscar películas y series")
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.6)
            color: "white"
            selectionColor: Colors.dark.accent
            selectedTextColor: "white"
            font.pixelSize: 15
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            onTextEdited: AppStore.searchText = text
        }

        AbstractButton {
            id: clearButton
            objectName: "clearSearch"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            visible: helper.showsClear
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Borrar la búsqueda")
            ToolTip.visible: hovered
            ToolTip.delay: ToolTips.delay
            ToolTip.text: qsTr("Borrar la búsqueda")
            contentItem: SymbolIcon {
                name: "xmark.circle.fill"
                color: Qt.rgba(1, 1, 1, 0.7)
                size: 13
            }
            background: null
            onClicked: helper.clear()
        }
    }
}
