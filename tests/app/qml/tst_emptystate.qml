import QtQuick
import QtTest
import Nabrio
import NabrioTest

// TestCase items are invisible; what the tests make lives in this visible root.
Item {
    id: root
    width: 760
    height: 460

    TestCase {
        name: "EmptyState"
        when: windowShown

        Component {
            id: noPlaylists
            Rectangle {
                width: 760
                height: 420
                gradient: Gradient {
                    GradientStop { position: 0; color: Colors.backgroundTop }
                    GradientStop { position: 1; color: Colors.backgroundBottom }
                }
                property alias view: view
                NoPlaylistsView {
                    id: view
                    anchors.fill: parent
                }
            }
        }

        Component {
            id: plain
            EmptyStateView {
                width: 900
                height: 400
                symbol: "info.circle"
                title: "Nada"
                message: "Un mensaje bastante largo que tiene que partirse en varias líneas porque no cabe en una sola línea de trescientos cuarenta puntos."
            }
        }

        SignalSpy {
            id: addSpy
            target: Notifications
            signalName: "addPlaylistRequested"
        }

        function cleanup() {
            TestHooks.setLanguage("system")
            addSpy.clear()
        }

        function shoot(item, name) {
            const path = Screenshots.fileFor(name)
            if (path === "")
                return
            waitForRendering(item)
            grabImage(item).save(path)
        }

        function test_noPlaylistsButtonAsksForAPlaylist() {
            const backdrop = createTemporaryObject(noPlaylists, root)
            const button = findChild(backdrop.view, "emptyStateAction")
            verify(button.visible)
            mouseClick(button, 4, button.height / 2)
            compare(addSpy.count, 1)
        }

        function test_buttonOnlyWithTitleAndAction_data() {
            return [
                { tag: "title without action", title: "Agregar", action: false, shows: false },
                { tag: "action without title", title: "", action: true, shows: false },
                { tag: "both", title: "Agregar", action: true, shows: true }
            ]
        }
        function test_buttonOnlyWithTitleAndAction(data) {
            const view = createTemporaryObject(plain, root, { actionTitle: data.title, hasAction: data.action })
            compare(findChild(view, "emptyStateAction").visible, data.shows)
        }

        function test_messageWrapsCentredWithin340() {
            const view = createTemporaryObject(plain, root)
            const message = findChild(view, "emptyStateMessage")
            verify(message.lineCount > 1)
            verify(message.width <= 340)
            const centre = message.mapToItem(view, message.width / 2, 0).x
            fuzzyCompare(centre, view.width / 2, 1)
        }

        function test_screenshots_data() {
            return [{ tag: "es", language: "spanish" }, { tag: "en", language: "english" }]
        }
        function test_screenshots(data) {
            TestHooks.setLanguage(data.language)
            const backdrop = createTemporaryObject(noPlaylists, root)
            compare(backdrop.view.actionTitle, data.tag === "es" ? "Agregar lista" : "Add playlist")
            shoot(backdrop, "empty-state-no-playlists-" + data.tag)
        }
    }
}
