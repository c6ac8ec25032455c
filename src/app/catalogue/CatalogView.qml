import QtQuick
import Nabrio

// The browse and library sections' screen; the grid comes later.
Item {
    objectName: "catalogView"
}
