import QtQuick
import QtTest
import Nabrio
import NabrioTest

// The downloads section over an engine with nothing in it: the empty library, the failed tab's
// empty state, and the download control's "Descargar" in its three looks.
Item {
    id: root
    width: 1000
    height: 700

    TestCase {
        name: "DownloadsScreen"
        when: windowShown

        Component {
            id: screenComponent
            Rectangle {
                property alias screen: downloads
                width: 1000
                height: 700
                color: Colors.backgroundBottom
                DownloadsScreen {
                    id: downloads
                    anchors.fill: parent
                }
            }
        }
        Component {
            id: buttonsComponent
            Rectangle {
                width: 520
                height: 80
                color: "#2b3a55"
                Row {
                    x: 16
                    y: 16
                    spacing: 16
                    DownloadButton { objectName: "missing"; style: "pill" }
                }
            }
        }

        function shoot(item, name) {
            const path = Screenshots.fileFor(name)
            if (path.length === 0)
                return
            wait(300)
            grabImage(item).save(path)
        }

        function test_tabsFollowTheEngine() {
            for (const language of ["spanish", "english"]) {
                TestHooks.setLanguage(language)
                const made = createTemporaryObject(screenComponent, root)
                verify(made)
                made.screen.screen.tab = "library"
                compare(made.screen.screen.showsFailed, false)
                shoot(made, "downloads-library-empty-" + language)
                DownloadManager.tab = "failed"
                compare(made.screen.screen.showsFailed, true)
                shoot(made, "downloads-failed-empty-" + language)
                DownloadManager.tab = "library"
            }
            TestHooks.setLanguage("spanish")
        }

        function test_noRequestShowsNothing() {
            const made = createTemporaryObject(buttonsComponent, root)
            verify(made)
            const button = findChild(made, "missing")
            compare(button.visible, false)
            compare(button.implicitWidth, 0)
        }
    }
}
