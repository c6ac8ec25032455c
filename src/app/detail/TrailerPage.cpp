/*
 * Builds the trailer page by filling the markers of a fixed template with the cleaned keys, the
 * origin, the API address and Qt's web channel client. It folds the page's avisar() messages into
 * a State. The addresses are the defaults unless setAddressesForTesting overrode them, and
 * resetAddresses restores the defaults. The same cleaned list must feed html(), reduce()'s
 * keyCount and watchAddress(), so one index names the same key everywhere.
 */
#include "TrailerPage.h"

#include "foundation/Localized.h"

#include <QResource>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebChannel>

namespace TrailerPage {

namespace {

std::optional<QString> testOrigin;
std::optional<QUrl> testApi;

// A JavaScript string literal that is also safe inside a <script> element.
QString jsString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'"' || c == u'\\' || c == u'<' || c == u'>' || c == u'&' || c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

const QRegularExpression &countedMessage()
{
    // \A and \z make the whole message match. "skip:150" counts, while "skip:", "ready " and a
    // number of ten digits do not.
    static const QRegularExpression expression(QStringLiteral("\\A(?:ready|skip:\\d{1,9}|error:(?:\\d{1,9}|none|net))\\z"));
    return expression;
}

} // namespace

QString origin()
{
    return testOrigin.value_or(QLatin1String(defaultOrigin));
}

QUrl apiAddress()
{
    return testApi.value_or(QUrl(QLatin1String(defaultApiAddress)));
}

QUrl baseUrl()
{
    return QUrl(origin() + u'/');
}

void setAddressesForTesting(const QString &pageOrigin, const QUrl &api)
{
    testOrigin = pageOrigin;
    testApi = api;
}

void resetAddresses()
{
    testOrigin.reset();
    testApi.reset();
}

QStringList cleanKeys(const QStringList &keys)
{
    QStringList clean;
    for (const QString &key : keys) {
        QString kept;
        for (QChar c : key) {
            // ASCII only: a key is a YouTube video id.
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_')
                kept += c;
        }
        // A key left with nothing, such as "!!", is dropped, so indices refer to the cleaned list.
        if (!kept.isEmpty())
            clean.append(kept);
    }
    return clean;
}

QString keyList(const QStringList &clean)
{
    QStringList quoted;
    // Cleaned keys hold only characters that need no escaping, so plain quotes are enough.
    for (const QString &key : clean)
        quoted.append(u'"' + key + u'"');
    return u'[' + quoted.join(u',') + u']';
}

QString html(const QStringList &clean)
{
    static const QString page = QStringLiteral(R"(<!DOCTYPE html>
<html><head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1">
<meta name="referrer" content="strict-origin-when-cross-origin">
<style>html,body{margin:0;height:100%;background:#000;overflow:hidden}#p{position:absolute;inset:0;width:100%;height:100%}</style>
</head><body><div id="p"></div>
<script>@CHANNEL@</script>
<script>
var claves = @KEYS@;
var i = 0;
var player = null;
var canal = null;
var cola = [];
function avisar(m) {
  try { if (canal) { canal.avisar(m); } else { cola.push(m); } } catch (e) {}
}
try {
  new QWebChannel(qt.webChannelTransport, function (c) {
    canal = c.objects.nabrio || null;
    var antes = cola;
    cola = [];
    for (var k = 0; k < antes.length; k++) { avisar(antes[k]); }
  });
} catch (e) {}
function onYouTubeIframeAPIReady() {
  if (claves.length === 0) { avisar("error:none"); return; }
  player = new YT.Player("p", {
    width: "100%",
    height: "100%",
    videoId: claves[0],
    playerVars: { autoplay: 1, playsinline: 1, rel: 0, modestbranding: 1, origin: @ORIGIN@, widget_referrer: @ORIGIN@ },
    events: {
      onReady: function (e) { e.target.playVideo(); avisar("ready"); },
      onError: function (e) {
        i++;
        if (i < claves.length) { avisar("skip:" + e.data); player.loadVideoById(claves[i]); }
        else { avisar("error:" + e.data); }
      }
    }
  });
}
(function () {
  var s = document.createElement("script");
  s.src = @API@;
  s.onerror = function () { avisar("error:net"); };
  document.head.appendChild(s);
})();
</script>
</body></html>
)");
    QString text = page;
    text.replace(QLatin1String("@KEYS@"), keyList(clean));
    text.replace(QLatin1String("@ORIGIN@"), jsString(origin()));
    // The address is fully encoded first, then quoted as a script string.
    text.replace(QLatin1String("@API@"), jsString(apiAddress().toString(QUrl::FullyEncoded)));
    // Last: the channel's client is Qt's own text and holds no markers.
    text.replace(QLatin1String("@CHANNEL@"), channelScript());
    return text;
}

QString channelScript()
{
    static const QString script = [] {
        // Qt WebChannel registers its resources when its first channel is made.
        { QWebChannel registersResources; }
        const QResource resource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        // An empty string stands for a missing resource; the static holds the result after the
        // first call.
        return resource.isValid() ? QString::fromUtf8(resource.uncompressedData()) : QString();
    }();
    return script;
}

State reduce(State state, const QString &message, int keyCount)
{
    // Messages outside the counted set leave the state untouched.
    if (!countedMessage().match(message).hasMatch())
        return state;
    if (message.startsWith(QLatin1String("skip")))
        state.actual = std::min(state.actual + 1, std::max(keyCount - 1, 0));
    else if (message.startsWith(QLatin1String("error")))
        state.bloqueado = true;
    return state;
}

std::optional<QUrl> watchAddress(const QStringList &clean, int actual)
{
    if (actual < 0 || actual >= clean.size())
        return std::nullopt;
    QUrl url(QStringLiteral("https://www.youtube.com/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), clean.at(actual));
    url.setQuery(query);
    return url;
}

bool opensInBrowser(const QUrl &url)
{
    static const QStringList hosts { QStringLiteral("youtube.com"), QStringLiteral("www.youtube.com"), QStringLiteral("m.youtube.com"),
        QStringLiteral("youtu.be") };
    // The lowercased host must equal one of the listed names exactly. Other subdomains, plain http
    // and addresses carrying user info are refused.
    return url.isValid() && url.scheme() == QLatin1String("https") && url.userInfo().isEmpty() && hosts.contains(url.host().toLower());
}

bool allowsNavigation(const QUrl &url, bool mainFrame)
{
    // Subframes such as the player's iframe are not limited here.
    if (!mainFrame)
        return true;
    if (url.scheme() == QLatin1String("data") || url == QUrl(QStringLiteral("about:blank")))
        return true;
    // Trailing slashes are stripped on both sides, so the origin with or without "/" counts as the
    // page itself.
    return url.adjusted(QUrl::StripTrailingSlash) == baseUrl().adjusted(QUrl::StripTrailingSlash);
}

QString buttonToolTip(const QString &title)
{
    // The title follows the localized phrase after a single space.
    return L("Ver el tráiler de") + u' ' + title;
}

QString buttonAccessibleName(const QString &title)
{
    return L("Ver tráiler") + QStringLiteral(" \u00b7 ") + title;
}

QString header(const QString &title)
{
    return L("Tráiler") + QStringLiteral(" \u00b7 ") + title;
}

} // namespace TrailerPage
