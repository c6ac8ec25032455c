import QtQuick
import QtQuick.Layouts
import Nabrio

// A settings row: the title with its detail below (wrapping, never cut), and on the right, aligned
// with the title's top, the accessory given as the row's content.
Item {
    id: row

    property string title
    property string detail
    default property alias accessory: holder.data

    Layout.fillWidth: true
    implicitWidth: 320
    implicitHeight: Math.max(texts.implicitHeight, holder.implicitHeight) + 16

    Column {
        id: texts
        y: 8
        width: Math.max(0, row.width - holder.width - (holder.width > 0 ? 24 : 10))
        spacing: 2
        // The accessory's controls fade on their own when the row is disabled.
        opacity: SettingsLook.opacity(row.enabled)

        Text {
            objectName: "settingsRowTitle"
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Colors.primary
        }
        Text {
            objectName: "settingsRowDetail"
            width: parent.width
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Colors.secondary
        }
    }

    Row {
        id: holder
        anchors.right: parent.right
        y: 8
        spacing: 8
    }
}
