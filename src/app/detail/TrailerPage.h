#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The rules of the trailer player: the cleaned keys, the page around the YouTube IFrame player,
// what the page's messages do to the sheet, and the addresses the view may open or visit.
namespace TrailerPage {

// The page's own origin: a reserved name that is nobody's site (no trailing slash).
inline constexpr const char *defaultOrigin = "https://nabrioiptvplayer.invalid";
inline constexpr const char *defaultApiAddress = "https://www.youtube.com/iframe_api";

// The origin in force, and the IFrame API script's address; tests serve both locally.
QString origin();
QUrl apiAddress();
// The page's base address: the origin followed by "/".
QUrl baseUrl();
void setAddressesForTesting(const QString &origin, const QUrl &apiAddress);
void resetAddresses();

// Each key with only its letters, digits, "-" and "_"; keys left empty are dropped. This one list
// feeds the page, the sheet's index and the watch address.
QStringList cleanKeys(const QStringList &keys);
// The JavaScript array literal of cleaned keys: ["a","b"].
QString keyList(const QStringList &cleanKeys);
// Qt's web channel client, run by the page itself (so only in the main frame).
QString channelScript();
// The HTML page that plays the keys in order, skipping refused ones, and reports through avisar().
QString html(const QStringList &cleanKeys);

struct State
{
    // Index of the key on screen.
    int actual = 0;
    // The page reported that nothing more can be played; stays until the sheet closes.
    bool bloqueado = false;
    bool operator==(const State &) const = default;
};
// Only "ready", "skip:<number>", "error:<number>", "error:none" and "error:net" count; a skip moves
// to the next key (never past the last), an error blocks. Anything else changes nothing.
State reduce(State state, const QString &message, int keyCount);

// YouTube's watch page of the key on screen (https, the key as the "v" query item); none when
// the index lies outside the keys.
std::optional<QUrl> watchAddress(const QStringList &cleanKeys, int actual);

// A new-window request goes to the browser only for an https YouTube address.
bool opensInBrowser(const QUrl &url);
// The view stays on its own page: the main frame may load only the page itself or the empty page.
bool allowsNavigation(const QUrl &url, bool mainFrame);

// Texts of the button and the sheet.
QString buttonToolTip(const QString &title);
QString buttonAccessibleName(const QString &title);
QString header(const QString &title);

} // namespace TrailerPage
