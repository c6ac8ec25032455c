import QtQuick
import QtQuick.Controls
import QtTest
import Nabrio

TestCase {
    id: testCase
    name: "AppMenu"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: menuComponent
        AppMenu {
            AppMenuItem { text: "Uno" }
            Action { text: "Dos" }
        }
    }

    SignalSpy {
        id: opened
        target: Notifications
        signalName: "menuOpened"
    }
    SignalSpy {
        id: closed
        target: Notifications
        signalName: "menuClosed"
    }

    function init() {
        opened.clear()
        closed.clear()
    }

    function test_openingAndClosingTellTheHub() {
        const menu = createTemporaryObject(menuComponent, testCase)
        verify(menu)
        menu.open()
        tryCompare(menu, "opened", true)
        compare(opened.count, 1)
        compare(closed.count, 0)
        menu.close()
        tryCompare(menu, "visible", false)
        compare(opened.count, 1)
        compare(closed.count, 1)
    }

    function test_aMenuGoneWhileOpenStillReportsClosing() {
        const menu = menuComponent.createObject(testCase)
        menu.open()
        tryCompare(menu, "opened", true)
        compare(opened.count, 1)
        menu.destroy()
        tryCompare(closed, "count", 1)
        wait(50)
        compare(closed.count, 1, "closing is told once")
    }

    function test_entriesFromActionsAreStyled() {
        const menu = createTemporaryObject(menuComponent, testCase)
        menu.open()
        tryCompare(menu, "opened", true)
        compare(menu.count, 2)
        verify(menu.itemAt(1) instanceof AppMenuItem, "the action's entry is an AppMenuItem")
        compare(menu.itemAt(1).text, "Dos")
        menu.close()
        tryCompare(closed, "count", 1)
    }
}
