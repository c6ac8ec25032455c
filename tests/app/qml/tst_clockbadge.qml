import QtQuick
import QtTest
import Nabrio
import NabrioTest

// TestCase items are invisible; what the tests make lives in this visible root.
Item {
    id: root
    width: 400
    height: 120

    TestCase {
        name: "ClockBadge"
        when: windowShown

        Component {
            id: badgeOnBar
            Rectangle {
                width: badge.width + 40
                height: 56
                color: Colors.sidebar
                property alias badge: badge
                ClockBadge {
                    id: badge
                    anchors.centerIn: parent
                }
            }
        }

        function cleanup() {
            TestHooks.setLanguage("system")
        }

        function shoot(item, name) {
            const path = Screenshots.fileFor(name)
            if (path === "")
                return
            waitForRendering(item)
            grabImage(item).save(path)
        }

        function test_languageShowsAtTheNextRefresh() {
            TestHooks.setLanguage("spanish")
            const bar = createTemporaryObject(badgeOnBar, root)
            const time = findChild(bar.badge, "clockTime")
            verify(!/[AP]M/.test(time.text), time.text)
            TestHooks.setLanguage("english")
            bar.badge.clock.refresh()
            verify(/ [AP]M$/.test(time.text), time.text)
            compare(bar.badge.height, 36)
        }

        function test_screenshots_data() {
            return [{ tag: "es", language: "spanish" }, { tag: "en", language: "english" }]
        }
        function test_screenshots(data) {
            TestHooks.setLanguage(data.language)
            const bar = createTemporaryObject(badgeOnBar, root)
            shoot(bar, "clock-badge-" + data.tag)
        }
    }
}
