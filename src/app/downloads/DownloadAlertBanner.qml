import QtQuick

// The banner of failed downloads at the top of the main window; empty until the downloads screens.
Item {
    objectName: "downloadAlertBanner"

    property real margenSuperior: 60

    implicitHeight: 0
}
