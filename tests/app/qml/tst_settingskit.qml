import QtQuick
import QtQuick.Layouts
import QtTest
import Nabrio
import NabrioTest

// TestCase items are invisible; what the tests make lives in this visible root.
Item {
    id: root
    width: 640
    height: 520

    TestCase {
        name: "SettingsKit"
        when: windowShown

        Component {
            id: buttonComponent
            SettingsButton { x: 20; y: 20; text: "Quitar…" }
        }
        Component {
            id: rowComponent
            SettingsRow { width: 400; title: "Estado" }
        }
        Component {
            id: pickerComponent
            SettingsPicker {
                x: 20
                y: 20
                options: ["a", "b", "c"]
                title: function(option) { return "Opción " + option }
            }
        }
        Component {
            id: gallery
            Rectangle {
                width: 600
                height: 480
                color: Colors.windowBackground
                property alias pressedButton: pressedButton

                SettingsGroup {
                    x: 20
                    y: 20
                    width: 560
                    title: qsTr("Control parental")
                    symbol: "lock.shield"

                    SettingsRow {
                        title: qsTr("Protección con PIN")
                        detail: qsTr("Con el PIN puesto, el contenido bloqueado no aparece ni en el catálogo ni en las búsquedas.")
                        SettingsSwitch { checked: true }
                    }
                    SettingsDivider { }
                    SettingsToggle {
                        title: qsTr("Ocultar contenido para adultos")
                        detail: qsTr("Esconde las categorías y los títulos que el proveedor marca con XXX, +18, Adultos y similares. No es infalible: depende de cómo los nombre tu lista.")
                        isOn: false
                    }
                    SettingsDivider { }
                    SettingsRow {
                        title: qsTr("Estado")
                        detail: ""
                        SettingsPicker {
                            options: ["TV en vivo", "Radio"]
                            selection: "TV en vivo"
                            title: function(option) { return qsTr(option) }
                        }
                    }
                    SettingsDivider { }
                    SettingsRow {
                        title: qsTr("PIN")
                        detail: qsTr("Cámbialo cuando quieras. Para quitarlo hay que teclear el actual.")
                        SettingsButton { id: pressedButton; text: qsTr("Cambiar…") }
                        SettingsButton { text: qsTr("Quitar…"); destructive: true }
                        SettingsButton { text: qsTr("Elegir…"); enabled: false }
                    }
                }
            }
        }

        SignalSpy {
            id: clickSpy
            signalName: "clicked"
        }

        function cleanup() {
            clickSpy.clear()
            clickSpy.target = null
            TestHooks.setLanguage("spanish")
        }

        function test_pressedFillLightens() {
            const button = createTemporaryObject(buttonComponent, root)
            compare(button.fillOpacity, 1)
            mousePress(button, button.width / 2, button.height / 2)
            compare(button.fillOpacity, 0.6)
            mouseRelease(button, button.width / 2, button.height / 2)
            compare(button.fillOpacity, 1)
            compare(button.hoverEnabled, false)
        }

        function test_disabledFadesAndTakesNoClick() {
            const button = createTemporaryObject(buttonComponent, root, { enabled: false })
            clickSpy.target = button
            compare(button.opacity, 0.5)
            mouseClick(button, button.width / 2, button.height / 2)
            compare(clickSpy.count, 0)
            button.enabled = true
            compare(button.opacity, 1)
            mouseClick(button, button.width / 2, button.height / 2)
            compare(clickSpy.count, 1)
        }

        function test_destructiveIsRed() {
            const plain = createTemporaryObject(buttonComponent, root)
            const red = createTemporaryObject(buttonComponent, root, { destructive: true })
            compare(String(plain.contentItem.color), String(Colors.primary))
            compare(String(red.contentItem.color), String(Colors.red))
            const stroke = findChild(red, "settingsButtonStroke")
            verify(stroke !== null)
            fuzzyCompare(stroke.border.color.a, 0.45, 0.01)
        }

        function test_emptyDetailKeepsItsLine() {
            const row = createTemporaryObject(rowComponent, root, { detail: "" })
            const detail = findChild(row, "settingsRowDetail")
            verify(detail.height > 0)
            const title = findChild(row, "settingsRowTitle")
            verify(detail.y > title.y)
        }

        function test_pickerWithAForeignSelection_data() {
            return [
                { tag: "among the options", selection: "b", label: "Opción b", chosen: 1 },
                { tag: "outside the options", selection: "z", label: "Opción z", chosen: -1 }
            ]
        }
        function test_pickerWithAForeignSelection(data) {
            const picker = createTemporaryObject(pickerComponent, root, { selection: data.selection })
            compare(findChild(picker, "settingsPickerLabel").text, data.label)
            compare(picker.chosenIndex, data.chosen)
            mouseClick(picker, picker.width / 2, picker.height / 2)
            tryCompare(picker.menu, "opened", true)
            compare(picker.menu.count, 3)
            for (let i = 0; i < picker.menu.count; ++i)
                compare(picker.menu.itemAt(i).checked, i === data.chosen)
            picker.menu.itemAt(2).triggered()
            compare(picker.selection, "c")
            picker.menu.close()
            tryCompare(picker.menu, "opened", false)
            compare(findChild(picker, "settingsPickerLabel").text, "Opción c")
        }

        function test_galleryScreenshots_data() {
            return [{ tag: "es", language: "spanish" }, { tag: "en", language: "english" }]
        }
        function test_galleryScreenshots(data) {
            TestHooks.setLanguage(data.language)
            const item = createTemporaryObject(gallery, root)
            const path = Screenshots.fileFor("settings-kit-gallery-" + data.tag)
            if (path === "")
                return
            waitForRendering(item)
            const button = item.pressedButton
            mousePress(button, button.width / 2, button.height / 2)
            waitForRendering(item)
            grabImage(item).save(path)
            mouseRelease(button, button.width / 2, button.height / 2)
        }
    }
}
