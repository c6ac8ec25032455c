import QtQuick
import QtQuick.Controls
import QtTest
import Nabrio

TestCase {
    name: "ToolTips"

    Item {
        id: target
        ToolTip.delay: ToolTips.delay
        ToolTip.text: "Ayuda"
    }

    function test_tooltipsWaitAQuarterOfASecond() {
        compare(ToolTips.delay, 250)
        compare(target.ToolTip.delay, 250)
    }
}
