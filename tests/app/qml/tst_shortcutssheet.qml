import QtQuick
import QtTest
import Nabrio
import NabrioTest

// TestCase items are invisible; what the tests make lives in this visible root.
Item {
    id: root
    width: 600
    height: 620

    TestCase {
        name: "ShortcutsSheet"
        when: windowShown

        Component {
            id: sheetComponent
            ShortcutsSheet {}
        }

        Component {
            id: rowComponent
            Rectangle {
                width: 300
                height: row.height
                color: Colors.backgroundTop
                property alias row: row
                ShortcutRowItem {
                    id: row
                    width: parent.width
                    detail: "Una descripción muy larga que no cabe en una sola línea y tiene que partirse en varias"
                    keys: ["⇧", "Ctrl", "W"]
                }
            }
        }

        Component {
            id: capComponent
            KeyCap {}
        }

        function cleanup() {
            TestHooks.setLanguage("system")
            AppStore.showShortcuts = false
        }

        function shoot(item, name) {
            const path = Screenshots.fileFor(name)
            if (path === "")
                return
            waitForRendering(item)
            grabImage(item).save(path)
        }

        function openSheet() {
            const sheet = createTemporaryObject(sheetComponent, root)
            AppStore.showShortcuts = true
            sheet.open()
            tryCompare(sheet, "opened", true)
            return sheet
        }

        function test_returnPressesDone() {
            const sheet = openSheet()
            compare(sheet.width, 440)
            compare(sheet.height, 540)
            keyClick(Qt.Key_Return)
            tryCompare(sheet, "visible", false)
            compare(AppStore.showShortcuts, false)
        }

        function test_oneCharacterCapIsAtLeast22Wide() {
            const cap = createTemporaryObject(capComponent, root, { label: "M" })
            verify(cap.width >= 22, "width " + cap.width)
            const wide = createTemporaryObject(capComponent, root, { label: "Espacio" })
            verify(wide.width > 22)
        }

        function test_capsSitOnTheDescriptionsFirstLine_data() {
            return [
                { tag: "long description, three caps", keys: ["⇧", "Ctrl", "W"], wraps: true },
                { tag: "long description, one cap", keys: ["M"], wraps: true },
                { tag: "short description", keys: ["Espacio"], wraps: false,
                  detail: "Pausa o reanudar" }
            ]
        }
        function test_capsSitOnTheDescriptionsFirstLine(data) {
            const backdrop = createTemporaryObject(rowComponent, root)
            backdrop.row.keys = data.keys
            if (data.detail)
                backdrop.row.detail = data.detail
            const row = backdrop.row
            const detail = findChild(row, "shortcutDetail")
            const caps = findChild(row, "shortcutCaps")
            compare(detail.lineCount > 1, data.wraps, "lines " + detail.lineCount)
            compare(caps.x + caps.width, row.width)
            verify(detail.x + detail.width + 12 <= caps.x)
            let firstCap = null
            for (let i = 0; i < caps.children.length; ++i) {
                const child = caps.children[i]
                if (child.label !== undefined && (firstCap === null || child.x < firstCap.x))
                    firstCap = child
            }
            verify(firstCap !== null)
            compare(firstCap.label, data.keys[0])
            const capBaseline = caps.y + firstCap.y + firstCap.baselineOffset
            const lineBaseline = detail.y + detail.baselineOffset
            fuzzyCompare(capBaseline, lineBaseline, 0.5)
            verify(row.height >= detail.y + detail.height)
        }

        function test_screenshots_data() {
            return [{ tag: "es", language: "spanish", heading: "Atajos de teclado" },
                    { tag: "en", language: "english", heading: "Keyboard shortcuts" }]
        }
        function test_screenshots(data) {
            TestHooks.setLanguage(data.language)
            const sheet = openSheet()
            verify(findChild(sheet.contentItem, "shortcutsDone") !== null)
            shoot(sheet.contentItem.parent, "shortcuts-sheet-" + data.tag)
            sheet.close()
            tryCompare(sheet, "visible", false)
        }
    }
}
