import QtQuick
import QtQuick.Layouts
import Nabrio

// One row of the playlist editor's form: a fixed label column (shown as written in every
// language) and the field beside it.
RowLayout {
    id: row

    property string label
    default property alias content: holder.data

    Layout.fillWidth: true
    spacing: 12

    Text {
        Layout.preferredWidth: 84
        horizontalAlignment: Text.AlignRight
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Colors.secondary
    }
    Item {
        id: holder
        Layout.fillWidth: true
        implicitHeight: childrenRect.height
    }
}
