import QtQuick
import Nabrio

// The programme on air on a channel and, unless compact, the next one. Shows nothing while
// nothing is on air. Uses the font it is given.
Column {
    id: root

    property var clave
    property bool compacta: false
    property font font

    // Each binding reads the guide's revision, so that it follows the guides and the clock.
    readonly property var actual: EPGStore.revision >= 0 ? EPGStore.actual(root.clave) : ({})
    readonly property var siguiente: EPGStore.revision >= 0 ? EPGStore.siguiente(root.clave) : ({})
    readonly property bool tieneActual: root.actual.title !== undefined
    readonly property string quedanTexto: root.tieneActual && AppStore.languageRevision >= 0 ? EPGStore.quedan(root.actual) : ""
    property bool completed: false

    visible: tieneActual
    spacing: 1

    Row {
        spacing: 4
        visible: root.tieneActual

        Text {
            text: qsTr("Ahora:")
            font: root.font
            color: Colors.secondary
        }
        Text {
            objectName: "currentTitle"
            text: root.actual.title ?? ""
            textFormat: Text.PlainText
            font.family: root.font.family
            font.pixelSize: root.font.pixelSize
            font.weight: Font.DemiBold
            color: Colors.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "timeLeft"
            text: "· " + root.quedanTexto
            font: root.font
            color: Colors.secondary
            maximumLineCount: 1
        }
    }

    Row {
        spacing: 4
        visible: !root.compacta && root.siguiente.title !== undefined

        Text {
            objectName: "nextTime"
            text: qsTr("A continuación:") + " " + (root.siguiente.start ? EPGStore.horaDe(root.siguiente.start) : "")
            font: root.font
            color: Colors.secondary
        }
        Text {
            objectName: "nextTitle"
            text: root.siguiente.title ?? ""
            textFormat: Text.PlainText
            font: root.font
            color: Colors.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    onClaveChanged: {
        if (completed)
            EPGStore.solicitar(root.clave, true);
    }
    Component.onCompleted: {
        completed = true;
        EPGStore.solicitar(root.clave, true);
    }
}
