import QtQuick

// Placeholder until the symbol set lands: takes the space of a symbol and draws nothing.
Item {
    property string name
    property color color
    property real size: 16
    implicitWidth: size
    implicitHeight: size
}
