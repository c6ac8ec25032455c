import QtQuick
import Nabrio

// Slides a bar out past its edge ("top" or "bottom") and fades it; only a shown bar takes clicks.
Item {
    id: reveal

    property bool revealed: true
    property string edge: "top"
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    enabled: revealed
    opacity: revealed ? 1 : 0
    transform: Translate {
        y: StageChromeRules.revealOffset(reveal.revealed, reveal.edge)
        Behavior on y { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }
    }
    Behavior on opacity { NumberAnimation { duration: ChromeFade.duration; easing: ChromeFade.easing } }

    Item {
        id: holder
        anchors.fill: parent
    }
}
