#pragma once

#include "model/Playlist.h"

#include <QString>

#include <optional>

// A playlist's identity towards the sync service: the same panel account or remote list gives the
// same key on every device, however its address was typed.
namespace SyncKey {

// 64 lower-case hex digits, the SHA-256 of the identity text; nothing for a local file or a
// remote list without an address.
std::optional<QString> key(const Playlist &playlist, const QString &password);

// A panel's server address in one form: "http://" when no scheme is written, scheme and host in
// lower case, no query, no default port, no "/player_api.php" and no trailing "/". Works on the
// text as typed, not on a parsed address, so that every device gets the same characters.
QString normalizedServer(const QString &text);

} // namespace SyncKey
