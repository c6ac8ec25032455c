import QtQuick
import QtQuick.Controls
import Nabrio

// Several home banners in turn: the next one every 8 s unless the pointer is over the carousel,
// a cross-fade between them, arrows that show under the pointer and a dot per slide. A click on a
// slide's banner opens its detail page.
Item {
    id: carousel

    // HomeFeature values, in the order shown; never empty.
    property var slides: []

    signal play(var feature)
    signal info(var feature)

    readonly property alias controller: carouselState

    implicitWidth: 1100
    implicitHeight: 520
    height: 520
    clip: true

    CarouselModel {
        id: carouselState
        slides: carousel.slides
        encima: hover.hovered
    }

    HoverHandler {
        id: hover
    }

    // One slot per slide, keyed by the slides' titles; only the slide shown and the one fading
    // out hold a banner, made afresh each time its slide comes back.
    Repeater {
        model: carouselState.ids
        delegate: Item {
            id: slot

            required property int index
            readonly property bool shown: index === carouselState.indice

            objectName: "slide_" + index
            width: carousel.width
            height: carousel.height
            opacity: shown ? 1 : 0
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation {
                    duration: HomeMotion.slideDuration
                    easing: HomeMotion.slideEasing
                }
            }

            Loader {
                anchors.fill: parent
                active: slot.visible
                sourceComponent: HomeHero {
                    objectName: "hero"
                    width: slot.width
                    destacado: carousel.slides[slot.index]
                    hasInfo: true
                    onPlay: carousel.play(carousel.slides[slot.index])
                    onInfo: carousel.info(carousel.slides[slot.index])
                }
            }
        }
    }

    Item {
        objectName: "arrows"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 38
        visible: carouselState.showsControls
        opacity: carouselState.encima ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: HomeMotion.arrowsDuration
                easing: HomeMotion.arrowsEasing
            }
        }

        CarouselArrow {
            objectName: "previousArrow"
            anchors.left: parent.left
            symbol: "chevron.left"
            ToolTip.text: qsTr("Anterior")
            onClicked: carouselState.move(-1)
        }
        CarouselArrow {
            objectName: "nextArrow"
            anchors.right: parent.right
            symbol: "chevron.right"
            ToolTip.text: qsTr("Siguiente")
            onClicked: carouselState.move(1)
        }
    }

    Row {
        objectName: "dots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 6
        visible: carouselState.showsControls

        Repeater {
            model: carouselState.count
            delegate: AbstractButton {
                id: dot

                required property int index
                readonly property bool shown: index === carouselState.indice

                objectName: "dot_" + index
                width: shown ? 22 : 8
                height: 16
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: ToolTips.delay
                ToolTip.text: carouselState.names[index] ?? ""
                onClicked: carouselState.select(index)

                Behavior on width {
                    NumberAnimation {
                        duration: HomeMotion.dotsDuration
                        easing: HomeMotion.dotsEasing
                    }
                }

                background: Item {}
                contentItem: Item {
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: dot.width
                        height: 4
                        radius: 2
                        color: "white"
                        opacity: dot.shown ? 1 : 0.35
                    }
                }
            }
        }
    }
}
