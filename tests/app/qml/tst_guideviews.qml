import QtQuick
import QtTest
import Nabrio
import NabrioTest

Item {
    id: root
    width: 820
    height: 560

    TestCase {
        name: "GuideViews"
        when: windowShown

        Component {
            id: guide
            Rectangle {
                property alias view: view
                width: 380
                height: view.implicitHeight
                color: Colors.isDark ? "#2a2a2e" : "#f4f4f6"
                GuiaCanalView {
                    id: view
                }
            }
        }

        Component {
            id: now
            Rectangle {
                property alias view: view
                width: 420
                height: Math.max(view.implicitHeight + 16, 20)
                color: Colors.isDark ? "#2a2a2e" : "#f4f4f6"
                AhoraEnCanal {
                    id: view
                    x: 8
                    y: 8
                    font.pixelSize: 12
                }
            }
        }

        function init() {
            TestHooks.setLanguage("spanish")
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

        function programmes() {
            return [
                { id: "a", title: "Telediario", details: "Las noticias del día con toda la actualidad nacional e internacional, el tiempo y los deportes.", from: -30, to: 30 },
                { id: "b", title: "El tiempo", details: "", from: 30, to: 45 },
                { id: "c", title: "Cine de noche: una película muy larga con un título que no cabe", details: "Drama. Una familia se reúne después de muchos años y descubre que nada es como lo recordaba; una noche larga de conversaciones.", from: 45, to: 180 }
            ]
        }

        function test_withoutKeyNoGuideAtOnce() {
            const box = createTemporaryObject(guide, root, { "view.nombre": "La 1" })
            const text = findChild(box.view, "messageText")
            compare(text.text, "Este canal no tiene guía de programación.")
            shoot(box, "guia-sin-guia-es")
            TestHooks.setLanguage("english")
            compare(text.text, "This channel has no program guide.")
            shoot(box, "guia-sin-guia-en")
        }

        function test_loadingUntilAnswerThenRows() {
            const box = createTemporaryObject(guide, root, { "view.clave": TestGuide.key("g1"), "view.nombre": "La 1 HD" })
            verify(TestGuide.asked("g1"))
            const text = findChild(box.view, "messageText")
            compare(text.text, "Cargando la guía…")
            shoot(box, "guia-cargando-es")
            TestHooks.setLanguage("english")
            compare(text.text, "Loading the guide…")
            shoot(box, "guia-cargando-en")
            TestHooks.setLanguage("spanish")
            verify(TestGuide.answer("g1", programmes()))
            const list = findChild(box.view, "programmes")
            tryVerify(() => list.parent.parent.visible)
            tryCompare(list, "count", 3)
        }

        function test_emptyAnswerShowsNoGuide() {
            const box = createTemporaryObject(guide, root, { "view.clave": TestGuide.key("g2") })
            verify(TestGuide.answer("g2", []))
            tryCompare(findChild(box.view, "messageText"), "text", "Este canal no tiene guía de programación.")
        }

        function test_rowOpensAndCloses() {
            const box = createTemporaryObject(guide, root, { "view.clave": TestGuide.key("g3"), "view.nombre": "La 1 HD" })
            verify(TestGuide.answer("g3", programmes()))
            const list = findChild(box.view, "programmes")
            tryCompare(list, "count", 3)
            waitForRendering(box)
            const first = list.itemAt(0)
            const third = list.itemAt(2)
            verify(first.actual)
            verify(!third.actual)
            tryVerify(() => third.mapToItem(box, 0, 0).y > first.height - 1)
            compare(findChild(first, "timeLeft").text, "quedan 30 min")
            mouseClick(third)
            compare(box.view.abierta, "c")
            verify(third.abierta)
            wait(250)
            shoot(box, "guia-fila-abierta-es")
            TestHooks.setLanguage("english")
            tryCompare(findChild(first, "timeLeft"), "text", "30 min left")
            shoot(box, "guia-fila-abierta-en")
            mouseClick(first)
            compare(box.view.abierta, "a")
            verify(!third.abierta)
            mouseClick(first)
            compare(box.view.abierta, "")
        }

        function test_nowOnChannelCompactAndFull() {
            const full = createTemporaryObject(now, root, { "view.clave": TestGuide.key("n1") })
            verify(!full.view.visible)
            verify(TestGuide.answer("n1", programmes()))
            tryVerify(() => full.view.visible)
            compare(findChild(full.view, "currentTitle").text, "Telediario")
            compare(findChild(full.view, "timeLeft").text, "· quedan 30 min")
            compare(findChild(full.view, "nextTitle").text, "El tiempo")
            verify(findChild(full.view, "nextTitle").parent.visible)
            const compact = createTemporaryObject(now, root, { "view.clave": TestGuide.key("n1"), "view.compacta": true, y: 80 })
            verify(compact.view.visible)
            verify(!findChild(compact.view, "nextTitle").parent.visible)
            shoot(full, "ahora-en-canal-completa-es")
            shoot(compact, "ahora-en-canal-compacta-es")
            TestHooks.setLanguage("english")
            tryCompare(findChild(full.view, "timeLeft"), "text", "· 30 min left")
            verify(findChild(full.view, "nextTime").text.startsWith("Up next: "))
            shoot(full, "ahora-en-canal-completa-en")
            shoot(compact, "ahora-en-canal-compacta-en")
        }

        function test_nothingOnAirShowsNothing() {
            const full = createTemporaryObject(now, root, { "view.clave": TestGuide.key("n2") })
            verify(TestGuide.answer("n2", [{ id: "x", title: "Más tarde", details: "", from: 60, to: 120 }]))
            wait(20)
            verify(!full.view.visible)
        }

        function test_keyChangeAsksAgainUrgently() {
            const full = createTemporaryObject(now, root, { "view.clave": TestGuide.key("n3") })
            verify(TestGuide.asked("n3"))
            full.view.clave = TestGuide.key("n4")
            verify(TestGuide.asked("n4"))
            TestGuide.answer("n3", [])
            TestGuide.answer("n4", [])
        }
    }
}
