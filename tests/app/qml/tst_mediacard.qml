import QtQuick
import QtTest
import Nabrio
import NabrioTest

Item {
    id: root
    width: 900
    height: 620

    TestCase {
        name: "MediaCard"
        when: windowShown

        Component {
            id: strip
            Rectangle {
                property alias row: row
                width: 4 * 176 + 24
                height: 300
                gradient: Gradient {
                    GradientStop { position: 0; color: Colors.backgroundTop }
                    GradientStop { position: 1; color: Colors.backgroundBottom }
                }
                Row {
                    id: row
                    x: 12
                    y: 12
                    spacing: 16
                }
            }
        }

        Component {
            id: card
            MediaCard {
                width: 160
            }
        }

        function init() {
            TestHooks.setLanguage("spanish")
        }
        function cleanup() {
            TestHooks.setLanguage("system")
            TestGuide.selectListPlaylist(false)
        }

        function shoot(item, name) {
            const path = Screenshots.fileFor(name)
            if (path === "")
                return
            waitForRendering(item)
            grabImage(item).save(path)
        }

        function test_initialsAndSymbols_data() {
            return [
                { tag: "channel", fields: { id: "live-101", streamID: "101", name: "BBC 1 HD", kind: "live" }, text: "BH" },
                { tag: "movie", fields: { id: "movie-5", streamID: "5", name: "Canal del Sur", kind: "movie" }, text: "CD" },
                { tag: "no initials", fields: { id: "radio-1", streamID: "1", name: "A B", kind: "radio" }, text: "" }
            ]
        }
        function test_initialsAndSymbols(data) {
            const made = createTemporaryObject(card, root, { item: TestGuide.item(data.fields) })
            const image = findChild(made, "artwork")
            compare(made.cardModel.initials, data.text)
            if (data.text === "") {
                verify(findChild(image, "fallbackSymbol").visible)
                verify(!findChild(image, "fallbackText").visible)
            } else {
                compare(findChild(image, "fallbackText").text, data.text)
                verify(findChild(image, "fallbackText").visible)
            }
            verify(!findChild(image, "spinner").visible)
        }

        function test_onAirLineAndRequests() {
            const made = createTemporaryObject(card, root, { item: TestGuide.item({ id: "live-201", streamID: "201", name: "24 Horas", kind: "live", groupTitle: "Noticias" }) })
            verify(TestGuide.asked("201"))
            compare(findChild(made, "secondLine").text, "Noticias")
            verify(!findChild(made, "guideProgress").visible)
            verify(TestGuide.answer("201", [{ id: "p", title: "Informativo", details: "", from: -15, to: 45 }]))
            tryCompare(findChild(made, "secondLine"), "text", "Informativo")
            verify(findChild(made, "guideProgress").visible)
            compare(findChild(made, "guideProgress").valor, 0.25)
            TestGuide.advance(15 * 60)
            compare(findChild(made, "guideProgress").valor, 0.5)
        }

        function test_listChannelAsksNothing() {
            TestGuide.selectListPlaylist(true)
            const made = createTemporaryObject(card, root, { item: TestGuide.item({ id: "live-301", streamID: "301", name: "Canal", kind: "live", groupTitle: "Cine" }) })
            verify(!TestGuide.asked("301"))
            compare(findChild(made, "secondLine").text, "Cine")
        }

        function test_hoverShowsHeartAndVeil() {
            const made = createTemporaryObject(card, root, { item: TestGuide.item({ id: "movie-7", streamID: "7", name: "Película 1080p", kind: "movie", year: "2021" }) })
            const heart = findChild(made, "favoriteButton")
            verify(!heart.visible)
            compare(findChild(made, "qualityTag").visible, true)
            mouseMove(made, 40, 40)
            tryVerify(() => heart.visible)
            tryCompare(findChild(made, "hoverVeil"), "opacity", 1)
        }

        function test_gallery() {
            for (const language of ["spanish", "english"]) {
                TestHooks.setLanguage(language)
                const box = createTemporaryObject(strip, root)
                const stream = language === "spanish" ? "401" : "402"
                const onAir = createTemporaryObject(card, box.row, { item: TestGuide.item({ id: "live-" + stream, streamID: stream, name: "La 1 HD", kind: "live", groupTitle: "Generalistas" }) })
                verify(TestGuide.answer(stream, [{ id: "p", title: "Telediario", details: "", from: -20, to: 40 }]))
                createTemporaryObject(card, box.row, { item: TestGuide.item({ id: "live-411", streamID: "411", name: "Canal del Sur", kind: "live", genre: "Regional" }) })
                const hovered = createTemporaryObject(card, box.row, { item: TestGuide.item({ id: "movie-412", streamID: "412", name: "Una película 1080p", kind: "movie", year: "2019" }) })
                createTemporaryObject(card, box.row, { item: TestGuide.item({ id: "series-413", streamID: "413", name: "A B", kind: "series", groupTitle: "Series" }) })
                tryCompare(findChild(onAir, "secondLine"), "text", "Telediario")
                mouseMove(hovered, 60, 60)
                tryCompare(findChild(hovered, "hoverVeil"), "opacity", 1)
                shoot(box, "tarjetas-" + (language === "spanish" ? "es" : "en"))
                mouseMove(root, 1, root.height - 1)
            }
        }
    }
}
