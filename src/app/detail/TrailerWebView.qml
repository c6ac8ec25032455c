import QtQuick
import QtWebEngine
import QtWebChannel
import Nabrio

// The web view of the trailer sheet: it loads the page once, hands the page's messages to the
// sheet's model through the web channel, never leaves its page, and sends only YouTube addresses
// to the browser. dismantle() drops the channel object and loads the empty page, which stops
// playback at once.
WebEngineView {
    id: view

    property TrailerSheetModel sheetModel

    function dismantle() {
        if (view.sheetModel && view.sheetModel.events)
            channel.deregisterObject(view.sheetModel.events)
        if (view.sheetModel)
            view.sheetModel.close()
        view.loadHtml("")
    }

    backgroundColor: "black"
    settings.playbackRequiresUserGesture: false
    settings.javascriptCanOpenWindows: true
    webChannel: channel

    WebChannel {
        id: channel
    }

    onNavigationRequested: function(request) {
        if (!view.sheetModel || !view.sheetModel.allowsNavigation(request.url, request.isMainFrame))
            request.action = WebEngineNavigationRequest.IgnoreRequest
    }
    onNewWindowRequested: function(request) {
        if (view.sheetModel)
            view.sheetModel.openRequested(request.requestedUrl)
    }

    Component.onCompleted: {
        if (!view.sheetModel)
            return
        if (view.sheetModel.events)
            channel.registerObjects({ "nabrio": view.sheetModel.events })
        view.loadHtml(view.sheetModel.html, view.sheetModel.baseUrl)
    }
}
