import QtQuick
import QtTest
import Nabrio
import NabrioTest

Item {
    id: root
    width: 1200
    height: 640

    Component {
        id: carouselComponent
        HomeCarousel {
            width: 1100
        }
    }
    Component {
        id: heroComponent
        HomeHero {
            width: 1100
        }
    }
    Component {
        id: wideComponent
        WideCard {
            width: 300
        }
    }
    Component {
        id: posterComponent
        PosterCard {
            width: 160
        }
    }
    Component {
        id: channelComponent
        ChannelCard {}
    }
    Component {
        id: rowComponent
        HomeRow {
            width: 900
            cardHeight: 40
            model: 3
            delegate: Rectangle {
                width: 60
                height: 40
            }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "HomePieces"
        when: windowShown

        function init() {
            TestHooks.setLanguage("spanish")
        }
        function cleanup() {
            TestHooks.setLanguage("system")
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function test_carouselHoverDotAndBanner() {
            const carousel = createTemporaryObject(carouselComponent, root, { slides: TestHome.slides(3) })
            const arrows = findChild(carousel, "arrows")
            verify(arrows.visible)
            compare(arrows.opacity, 0)
            compare(carousel.controller.indice, 0)

            mouseMove(carousel, 550, 200)
            tryCompare(carousel.controller, "encima", true)
            tryCompare(arrows, "opacity", 1, 1000)

            const dot = findChild(carousel, "dot_2")
            mouseClick(dot)
            compare(carousel.controller.indice, 2)
            tryCompare(findChild(carousel, "slide_2"), "opacity", 1, 2000)
            tryCompare(findChild(carousel, "slide_0"), "visible", false, 2000)

            mouseClick(findChild(carousel, "nextArrow"))
            compare(carousel.controller.indice, 0)
            mouseClick(findChild(carousel, "previousArrow"))
            compare(carousel.controller.indice, 2)
            tryCompare(findChild(carousel, "slide_0"), "visible", false, 2000)

            // A click on the banner, away from its buttons, opens the slide's detail page.
            const info = spyOn(carousel, "info")
            const play = spyOn(carousel, "play")
            mouseClick(carousel, 1000, 80)
            compare(info.count, 1)
            compare(play.count, 0)
            const hero = findChild(findChild(carousel, "slide_2"), "hero")
            compare(hero.presenter.name, "Película 3")
            verify(findChild(hero, "infoButton").visible)

            mouseMove(root, 1180, 630)
            tryCompare(carousel.controller, "encima", false)
            tryCompare(arrows, "opacity", 0, 1000)
        }

        function test_oneSlideHasNoControls() {
            const carousel = createTemporaryObject(carouselComponent, root, { slides: TestHome.slides(1) })
            verify(!findChild(carousel, "arrows").visible)
            verify(!findChild(carousel, "dots").visible)
            carousel.controller.tick()
            compare(carousel.controller.indice, 0)
        }

        function test_heroButtonsAndClick() {
            const feature = TestHome.feature({ id: "series-3", streamID: "3", name: "La Serie", kind: "series", year: "2019-03-01", genre: "Drama" }, "Continúa", 1500, 3000)
            const hero = createTemporaryObject(heroComponent, root, { destacado: feature })
            compare(findChild(hero, "kicker").text, "CONTINÚA")
            compare(findChild(hero, "meta").text, "2019  ·  Drama")
            verify(!findChild(hero, "plot").visible)
            verify(findChild(hero, "progressRow").visible)
            compare(findChild(hero, "progressFill").width, 110)
            compare(findChild(hero, "progressText").text, "quedan 25 min")
            compare(findChild(hero, "playButton").text, "Continuar")
            verify(!findChild(hero, "infoButton").visible)

            // Without an information action the banner's click plays.
            const play = spyOn(hero, "play")
            mouseClick(hero, 1000, 80)
            compare(play.count, 1)

            TestHooks.setLanguage("english")
            compare(findChild(hero, "playButton").text, "Continue")
            compare(findChild(hero, "progressText").text, "25 min left")
        }

        function test_wideCard() {
            const card = createTemporaryObject(wideComponent, root, { title: "<b>x</b>", subtitle: "T1 · E2", progress: 1, badge: "Descargado" })
            compare(findChild(card, "imageBlock").height, 169)
            const title = findChild(card, "title")
            compare(title.text, "<b>x</b>")
            compare(title.textFormat, Text.PlainText)
            verify(findChild(card, "progressBar").visible)
            compare(findChild(findChild(card, "progressBar"), "fill").width, 300)
            verify(findChild(card, "badge").visible)
            verify(!findChild(card, "badgeSymbol").visible)
            const artwork = findChild(card, "artwork")
            verify(findChild(artwork, "fallbackText").visible)
            compare(findChild(artwork, "fallbackText").text, "·")

            card.progress = 0.01
            verify(!findChild(card, "progressBar").visible)
            card.badge = ""
            card.badgeSymbol = "arrow.down.circle.fill"
            verify(!findChild(card, "badge").visible)

            const clicked = spyOn(card, "activated")
            verify(!card.encima)
            mouseMove(card, 150, 60)
            tryCompare(card, "encima", true)
            tryCompare(findChild(card, "playDisc"), "opacity", 1, 1000)
            mouseClick(card, 150, 190)
            compare(clicked.count, 1)
        }

        function test_posterCardBadges() {
            const withYear = createTemporaryObject(posterComponent, root, { item: TestGuide.item({ id: "movie-8", streamID: "8", name: "Roma", kind: "movie", year: "2018" }) })
            verify(!findChild(withYear, "badge").visible)
            verify(findChild(withYear, "yearBadge").visible)
            compare(findChild(withYear, "yearBadge").year, "2018")
            compare(findChild(withYear, "posterBlock").height, 240)
            withYear.badge = "NUEVO"
            verify(findChild(withYear, "badge").visible)

            const noYear = createTemporaryObject(posterComponent, root, { item: TestGuide.item({ id: "movie-9", streamID: "9", name: "<i>2046</i>", kind: "movie" }) })
            verify(!findChild(noYear, "badge").visible)
            verify(!findChild(noYear, "yearBadge").visible)
            compare(findChild(noYear, "name").text, "<i>2046</i>")
            compare(findChild(noYear, "name").textFormat, Text.PlainText)
            compare(findChild(findChild(noYear, "artwork"), "fallbackText").text, "·")
        }

        function test_channelCardSaysLive_data() {
            return [
                { tag: "channel", kind: "live" },
                { tag: "radio", kind: "radio" },
                { tag: "movie", kind: "movie" }
            ]
        }
        function test_channelCardSaysLive(data) {
            const card = createTemporaryObject(channelComponent, root, { item: TestGuide.item({ id: data.kind + "-1", streamID: "1", name: "BBC 1 HD", kind: data.kind }) })
            compare(findChild(card, "liveText").text, "EN DIRECTO")
            compare(findChild(findChild(card, "artwork"), "fallbackText").text, "BH")
            compare(card.width, 240)
            compare(findChild(card, "tile").height, 135)
            TestHooks.setLanguage("english")
            compare(findChild(card, "liveText").text, "LIVE")
        }

        function test_rowLink_data() {
            return [
                { tag: "both", actionTitle: "Ver todo", hasAction: true, shown: true },
                { tag: "title only", actionTitle: "Ver todo", hasAction: false, shown: false },
                { tag: "action only", actionTitle: "", hasAction: true, shown: false }
            ]
        }
        function test_rowLink(data) {
            const row = createTemporaryObject(rowComponent, root, { title: "Seguir viendo", actionTitle: data.actionTitle, hasAction: data.hasAction })
            const link = findChild(row, "rowLink")
            compare(link.visible, data.shown)
            verify(!findChild(row, "rowDetail").visible)
            if (data.shown) {
                const clicked = spyOn(row, "action")
                mouseClick(link)
                compare(clicked.count, 1)
            }
        }
    }
}
