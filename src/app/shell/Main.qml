import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nabrio

// The main window: frameless, with its own close, minimise and zoom buttons in the top bar,
// moved by its bar and resized by its edges.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Nabrio IPTV Player"
    width: 1400
    height: 880
    minimumWidth: 1000
    minimumHeight: 640
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint

    readonly property bool fullScreen: window.visibility === Window.FullScreen
    readonly property real barHeight: AppStore.theater ? 0 : 56
    readonly property alias model: mainModel
    readonly property alias settingsWindow: settingsWindow
    // The window's content as it is now; a change of the dark palette builds a new one.
    readonly property alias contentView: contentLoader.item

    onClosing: mainModel.quit()

    MainWindowModel {
        id: mainModel
        onGranted: what => {
            if (contentLoader.item)
                contentLoader.item.grant(what)
        }
        // Everything below the window is built again, so open sheets close without saving.
        onDarkPaletteChanged: {
            contentLoader.active = false
            contentLoader.active = true
        }
    }

    SettingsWindow {
        id: settingsWindow
    }

    // Asks once per launch whether a newer build exists, and shows its notice.
    AvisoActualizacion {
        id: updateNotice
    }

    // Window-wide commands; the primary menu lists them too.
    Shortcut {
        sequence: "Ctrl+N"
        context: Qt.ApplicationShortcut
        onActivated: Notifications.post("NabrioIPTVPlayer.addPlaylist")
    }
    Shortcut {
        sequence: "Ctrl+R"
        context: Qt.ApplicationShortcut
        onActivated: Notifications.post("NabrioIPTVPlayer.refresh")
    }
    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.ApplicationShortcut
        onActivated: Notifications.post("NabrioIPTVPlayer.focusSearch")
    }
    Shortcut {
        sequence: "Ctrl+Shift+T"
        context: Qt.ApplicationShortcut
        onActivated: mainModel.toggleTheater()
    }
    Shortcut {
        sequence: "Ctrl+Shift+W"
        context: Qt.ApplicationShortcut
        onActivated: mainModel.closeDetail()
    }
    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: mainModel.ask("settings")
    }
    Shortcut {
        sequence: "Ctrl+W"
        context: Qt.ApplicationShortcut
        onActivated: mainModel.closeFocusedWindow(window)
    }
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: mainModel.quit()
    }
    Shortcut {
        sequence: "F11"
        context: Qt.ApplicationShortcut
        onActivated: mainModel.toggleFullScreen(window)
    }

    function toggleMaximized() {
        if (window.visibility === Window.Maximized)
            window.showNormal()
        else
            window.showMaximized()
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.backgroundTop }
            GradientStop { position: 1; color: Colors.backgroundBottom }
        }
    }

    Item {
        id: content
        anchors.fill: parent

        // The top bar's place: its empty area moves the window.
        Rectangle {
            id: bar
            objectName: "titleBar"
            anchors.left: parent.left
            anchors.right: parent.right
            height: window.barHeight
            visible: height > 0
            color: Colors.sidebar

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onPressed: window.startSystemMove()
                onDoubleClicked: window.toggleMaximized()
            }
        }

        // In theatre mode the buttons keep a thin strip of their own to be grabbed by.
        MouseArea {
            anchors.left: parent.left
            anchors.right: parent.right
            height: buttonLayout.systemBarHeight
            visible: window.barHeight === 0 && !window.fullScreen
            onPressed: window.startSystemMove()
            onDoubleClicked: window.toggleMaximized()
        }
    }

    Loader {
        id: contentLoader
        objectName: "contentLoader"
        anchors.fill: parent
        // In theatre mode the content starts below the window buttons' strip, so nothing lies under them.
        anchors.topMargin: window.barHeight === 0 && !window.fullScreen ? buttonLayout.systemBarHeight : 0
        focus: true
        sourceComponent: ContentView {
            model: mainModel
            settingsWindow: window.settingsWindow
        }
    }

    WindowButtonLayout {
        id: buttonLayout
        barHeight: window.barHeight > 0 ? window.barHeight : -1
    }

    Repeater {
        model: [
            { name: qsTr("Cerrar"), tint: "#ff5f57", glyph: "xmark", act: "close" },
            { name: qsTr("Minimizar"), tint: "#febc2e", glyph: "minus", act: "minimize" },
            { name: qsTr("Maximizar"), tint: "#28c840", glyph: "plus", act: "zoom" }
        ]

        delegate: Rectangle {
            id: button
            required property var modelData
            required property int index
            objectName: "windowButton_" + modelData.act
            x: buttonLayout.origins[index].x
            y: buttonLayout.origins[index].y
            width: buttonLayout.buttonSize
            height: buttonLayout.buttonSize
            radius: width / 2
            visible: !window.fullScreen
            color: modelData.tint
            border.width: 0.5
            border.color: Qt.darker(modelData.tint, 1.25)
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name

            Text {
                anchors.centerIn: parent
                visible: buttonHover.containsMouse
                text: button.modelData.glyph === "xmark" ? "\u00d7" : (button.modelData.glyph === "minus" ? "\u2212" : "+")
                font.pixelSize: 10
                font.bold: true
                color: "#4d0000"
                opacity: 0.7
            }

            MouseArea {
                id: buttonHover
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    if (button.modelData.act === "close")
                        window.close()
                    else if (button.modelData.act === "minimize")
                        window.showMinimized()
                    else
                        window.toggleMaximized()
                }
            }
        }
    }

    // Edges and corners resize the frameless window.
    Repeater {
        model: [
            { edges: Qt.LeftEdge, shape: Qt.SizeHorCursor },
            { edges: Qt.RightEdge, shape: Qt.SizeHorCursor },
            { edges: Qt.TopEdge, shape: Qt.SizeVerCursor },
            { edges: Qt.BottomEdge, shape: Qt.SizeVerCursor },
            { edges: Qt.TopEdge | Qt.LeftEdge, shape: Qt.SizeFDiagCursor },
            { edges: Qt.BottomEdge | Qt.RightEdge, shape: Qt.SizeFDiagCursor },
            { edges: Qt.TopEdge | Qt.RightEdge, shape: Qt.SizeBDiagCursor },
            { edges: Qt.BottomEdge | Qt.LeftEdge, shape: Qt.SizeBDiagCursor }
        ]

        delegate: MouseArea {
            required property var modelData
            readonly property int grip: 5
            readonly property bool atLeft: (modelData.edges & Qt.LeftEdge) !== 0
            readonly property bool atRight: (modelData.edges & Qt.RightEdge) !== 0
            readonly property bool atTop: (modelData.edges & Qt.TopEdge) !== 0
            readonly property bool atBottom: (modelData.edges & Qt.BottomEdge) !== 0
            enabled: window.visibility === Window.Windowed
            cursorShape: modelData.shape
            x: atRight ? window.width - grip : 0
            y: atBottom ? window.height - grip : 0
            width: atLeft || atRight ? grip : window.width
            height: atTop || atBottom ? grip : window.height
            z: 10
            onPressed: window.startSystemResize(modelData.edges)
        }
    }
}
