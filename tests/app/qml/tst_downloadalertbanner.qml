import QtQuick
import QtQuick.Controls
import QtTest
import Nabrio
import NabrioTest

// The failure banner covers the top of the window, yet clicks beside its card reach what lies
// underneath.
Item {
    id: root
    width: 800
    height: 400

    TestCase {
        name: "DownloadAlertBanner"
        when: windowShown

        Component {
            id: scene
            Item {
                property alias under: underneath
                property alias banner: overlay
                width: 800
                height: 400
                Button {
                    id: underneath
                    objectName: "underneath"
                    x: 4
                    y: 4
                    width: 120
                    height: 40
                    text: "Debajo"
                    property int clicks: 0
                    onClicked: clicks += 1
                }
                DownloadAlertBanner {
                    id: overlay
                    anchors.top: parent.top
                    anchors.horizontalCenter: parent.horizontalCenter
                    margenSuperior: 60
                }
            }
        }

        function test_clickBesideTheCardReachesTheWindow() {
            const made = createTemporaryObject(scene, root)
            verify(made)
            mouseClick(made.under, 20, 20)
            compare(made.under.clicks, 1)
        }
    }
}
