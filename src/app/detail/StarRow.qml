import QtQuick
import Nabrio

// Five stars for a 0-5 value; `symbols` are the star names the rating's model worked out.
Row {
    id: row

    property var symbols: []

    spacing: 2

    Repeater {
        model: row.symbols
        delegate: SymbolIcon {
            required property string modelData
            name: modelData
            color: "#ffcc00"
            size: 14
        }
    }
}
