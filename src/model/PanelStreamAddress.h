#pragma once

#include <QString>
#include <QUrl>

// Stream addresses of panel playlists carry the account in their path:
//   <base>/live|movie|series/<user name>/<password>/<id>.<extension>
// Their stored form (history, stored player requests) holds a fixed placeholder in place of the
// user name and the password, so that no panel password reaches a JSON file; everything else
// (scheme, host, port, path prefix, kind segment, identifier, extension) stays. The address is
// rebuilt from the playlist's user name and the keyring's password when it is used.
namespace PanelStreamAddress {

// The path segment that stands for both the user name and the password in the stored form.
inline constexpr const char *placeholder = "-";

// An http(s) address whose path ends in live|movie|series followed by three segments.
bool isPanelStreamAddress(const QUrl &url);
// A panel stream address that still carries a user name or password (written before stripping existed).
bool holdsCredentials(const QUrl &url);
// A panel stream address in its stored form.
bool holdsPlaceholder(const QUrl &url);

// The stored form; any other address comes back unchanged.
QUrl stripped(const QUrl &url);
// The playable form of a stored address: the placeholders replaced by the user name and password,
// each one path segment whatever characters it holds. Any other address comes back unchanged.
QUrl rebuilt(const QUrl &url, const QString &username, const QString &password);

} // namespace PanelStreamAddress
