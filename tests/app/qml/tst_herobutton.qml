import QtQuick
import QtTest
import Nabrio
import NabrioTest

// TestCase items are invisible; what the tests make lives in this visible root.
Item {
    id: root
    width: 800
    height: 260

    TestCase {
        name: "HeroButton"
        when: windowShown

        Component {
            id: buttonComponent
            HeroButton {
                x: 40
                y: 40
                text: "Reproducir"
                symbol: "play.fill"
            }
        }

        Component {
            id: gallery
            Rectangle {
                width: 760
                height: 200
                gradient: Gradient {
                    GradientStop { position: 0; color: "#2b3a55" }
                    GradientStop { position: 1; color: "#0d0f14" }
                }
                Column {
                    x: 24
                    y: 24
                    spacing: 20
                    Row {
                        spacing: 12
                        HeroButton { prominent: true; text: "Reproducir"; symbol: "play.fill" }
                        HeroButton { text: "Tráiler"; symbol: "film.fill" }
                        HeroButton { text: "Ver más tarde"; symbol: "bookmark.fill" }
                    }
                    Row {
                        spacing: 12
                        HeroButton { prominent: true; text: "Continuar T1 · E3 «El comienzo»"; symbol: "play.fill" }
                        HeroButton { text: "Descargar la temporada"; symbol: "arrow.down.circle.fill" }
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
            mouseMove(root, root.width - 2, root.height - 2)
        }

        function test_fillOpacity_data() {
            return [
                { tag: "prominent at rest", prominent: true, hover: false, opacity: 1.0 },
                { tag: "prominent hovered", prominent: true, hover: true, opacity: 0.88 },
                { tag: "secondary at rest", prominent: false, hover: false, opacity: 0.18 },
                { tag: "secondary hovered", prominent: false, hover: true, opacity: 0.26 }
            ]
        }
        function test_fillOpacity(data) {
            const button = createTemporaryObject(buttonComponent, root, { prominent: data.prominent })
            compare(HeroButtonStyle.fillOpacity(data.prominent, data.hover), data.opacity)
            if (data.hover)
                mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "hovered", data.hover)
            tryCompare(button, "fillOpacity", data.opacity)
            if (data.hover) {
                // Leaving eases the fill back to its resting opacity.
                mouseMove(root, root.width - 2, root.height - 2)
                tryCompare(button, "fillOpacity", HeroButtonStyle.fillOpacity(data.prominent, false))
            }
        }

        function test_pressScalesAboutTheCentre() {
            const button = createTemporaryObject(buttonComponent, root, { prominent: true })
            compare(button.scale, 1)
            mousePress(button, button.width / 2, button.height / 2)
            compare(button.scale, 0.97)
            compare(button.transformOrigin, Item.Center)
            mouseRelease(button, button.width / 2, button.height / 2)
            compare(button.scale, 1)
        }

        function test_sidePaddingTakesTheClick_data() {
            return [{ tag: "leading", fromLeft: true }, { tag: "trailing", fromLeft: false }]
        }
        function test_sidePaddingTakesTheClick(data) {
            const button = createTemporaryObject(buttonComponent, root)
            clickSpy.target = button
            const x = data.fromLeft ? 4 : button.width - 4
            verify(x < button.leftPadding || x > button.width - button.rightPadding)
            mouseClick(button, x, button.height - 3)
            compare(clickSpy.count, 1)
        }

        function test_longLabelWidensAtHeight44() {
            const brief = createTemporaryObject(buttonComponent, root, { text: "Ver" })
            const wide = createTemporaryObject(buttonComponent, root, { text: "Continuar viendo la temporada completa" })
            compare(brief.height, 44)
            compare(wide.height, 44)
            verify(wide.width > brief.width + 100)
            compare(wide.leftPadding, 22)
            compare(wide.rightPadding, 22)
        }

        function test_galleryScreenshot() {
            const item = createTemporaryObject(gallery, root)
            const path = Screenshots.fileFor("hero-button-gallery")
            if (path === "")
                return
            waitForRendering(item)
            grabImage(item).save(path)
        }
    }
}
