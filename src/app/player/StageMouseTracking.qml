import QtQuick
import Nabrio

// Laid over a stage's host: the pointer's movements and leaving reach the store's window
// chrome, as do the windows' full-screen changes; going away shows the chrome again.
Item {
    id: tracking

    HoverHandler {
        id: hover
        onPointChanged: if (hovered) tracker.pointerAt(point.scenePosition)
        onHoveredChanged: if (!hovered) tracker.pointerLeft()
    }

    StageMouseTracker {
        id: tracker
    }
}
