import QtQuick
import QtTest
import Nabrio
import NabrioTest

TestCase {
    name: "AppSingletons"

    Text {
        id: label
        text: qsTr("Inicio")
    }
    Rectangle {
        id: swatch
        color: Colors.backgroundTop
    }
    Rectangle {
        id: alwaysDark
        color: Colors.dark.card
    }

    function cleanup() {
        TestHooks.setLanguage("system")
        TestHooks.setAppearance("system")
    }

    function test_textFollowsTheLanguage() {
        TestHooks.setLanguage("spanish")
        compare(label.text, "Inicio")
        TestHooks.setLanguage("english")
        compare(label.text, "Home")
        TestHooks.setLanguage("spanish")
        compare(label.text, "Inicio")
    }

    function test_colourFollowsTheAppearanceSetting() {
        TestHooks.setAppearance("light")
        const light = Qt.rgba(swatch.color.r, swatch.color.g, swatch.color.b, swatch.color.a)
        const darkCard = Qt.rgba(alwaysDark.color.r, alwaysDark.color.g, alwaysDark.color.b, alwaysDark.color.a)
        TestHooks.setAppearance("dark")
        verify(!Qt.colorEqual(swatch.color, light))
        verify(Colors.isDark)
        verify(Qt.colorEqual(alwaysDark.color, darkCard), "an always-dark colour does not follow the setting")
    }

    function test_colourFollowsTheDesktopScheme() {
        TestHooks.setAppearance("system")
        TestHooks.desktopSchemeChanges(false)
        const light = Qt.rgba(swatch.color.r, swatch.color.g, swatch.color.b, swatch.color.a)
        verify(!Colors.isDark)
        TestHooks.desktopSchemeChanges(true)
        verify(Colors.isDark)
        verify(!Qt.colorEqual(swatch.color, light))
        TestHooks.desktopSchemeChanges(false)
        verify(Qt.colorEqual(swatch.color, light))
    }
}
