import QtQuick
import Nabrio

// The pill look of the settings' pickers and buttons: the field colour in a rounded rectangle of
// radius 8, edged inside with the border colour.
Rectangle {
    radius: 8
    color: Colors.field
    border.color: Colors.border
    border.width: 1
}
