import Nabrio

// The empty state shown while no playlist exists; its button asks for the playlist editor.
EmptyStateView {
    symbol: "list.bullet.rectangle"
    title: qsTr("Todavía no hay listas")
    message: qsTr("Agrega tu lista M3U, M3U8, JSON, un bouquet de Enigma2 o tu cuenta Xtream Codes para empezar.")
    actionTitle: qsTr("Agregar lista")
    actionSymbol: "plus"
    hasAction: true
    onActionTriggered: Notifications.post("NabrioIPTVPlayer.addPlaylist")
}
