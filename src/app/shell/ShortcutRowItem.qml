import QtQuick
import Nabrio

// One line of the shortcuts sheet: the description, wrapping as it needs, and its key caps on
// the right, level with the description's first line.
Item {
    id: row

    property string detail
    property var keys: []

    // Baselines of the description's first line and of the caps, from their own tops.
    readonly property real detailBaseline: detailText.baselineOffset
    property Item firstCap: null
    readonly property real capsBaseline: firstCap ? firstCap.baselineOffset : 0
    readonly property real shift: detailBaseline - capsBaseline

    implicitWidth: detailText.implicitWidth + 12 + caps.implicitWidth
    implicitHeight: Math.max(detailText.y + detailText.height, caps.y + caps.height)

    Text {
        id: detailText
        objectName: "shortcutDetail"
        x: 0
        y: Math.max(0, -row.shift)
        width: Math.max(0, row.width - caps.width - 12)
        text: row.detail
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Colors.primary
        wrapMode: Text.Wrap
    }

    Row {
        id: caps
        objectName: "shortcutCaps"
        x: row.width - width
        y: Math.max(0, row.shift)
        spacing: 4

        Repeater {
            model: row.keys
            onItemAdded: (index, item) => {
                if (index === 0)
                    row.firstCap = item
            }
            onItemRemoved: (index, item) => {
                if (item === row.firstCap)
                    row.firstCap = null
            }
            delegate: KeyCap {
                required property string modelData
                label: modelData
            }
        }
    }
}
