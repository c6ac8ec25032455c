/*
 * Derives a playlist's sync key: the identity lines, joined by newlines, are hashed with SHA-256
 * and written as hex. A panel's server is normalised first, so that differently typed addresses of
 * one account give the same key.
 */
#include "maintenance/SyncKey.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {

// Fixed on every device; a different first line gives the same library a different key.
constexpr auto identityVersion = "kavrix-pair-4"_L1;

} // namespace

namespace SyncKey {

QString normalizedServer(const QString &input)
{
    QString text = input.trimmed();
    // Everything from the first "?" on is dropped.
    const qsizetype query = text.indexOf(u'?');
    if (query >= 0)
        text.truncate(query);
    const QString lowered = text.toLower();
    if (!lowered.startsWith("http://"_L1) && !lowered.startsWith("https://"_L1))
        text.prepend("http://"_L1);

    const qsizetype separator = text.indexOf("://"_L1);
    if (separator < 0)
        return text;
    const QString scheme = text.left(separator).toLower();
    const QString rest = text.mid(separator + 3);
    const qsizetype slash = rest.indexOf(u'/');
    QString host = (slash < 0 ? rest : rest.left(slash)).toLower();
    QString path = slash < 0 ? QString() : rest.mid(slash);

    if (scheme == "http"_L1 && host.endsWith(":80"_L1))
        host.chop(3);
    else if (scheme == "https"_L1 && host.endsWith(":443"_L1))
        host.chop(4);
    // The endpoint file goes before the slashes are trimmed, so "/panel/player_api.php" gives
    // "/panel".
    if (path.endsWith("/player_api.php"_L1, Qt::CaseInsensitive))
        path.chop(15);
    while (path.endsWith(u'/'))
        path.chop(1);
    return scheme + "://"_L1 + host + path;
}

std::optional<QString> key(const Playlist &playlist, const QString &password)
{
    QStringList lines { identityVersion };
    switch (playlist.kind) {
    case PlaylistKind::xtream:
        // The password is part of the identity, so a changed password gives a new key, with no
        // snapshot under it, and a first sync.
        lines << u"xtream"_s << normalizedServer(playlist.serverURL) << playlist.username << password;
        break;
    case PlaylistKind::remoteURL: {
        // A remote list is identified by its address as typed, only trimmed, not normalised like a
        // panel's server.
        const QString address = playlist.sourceURLString.trimmed();
        if (address.isEmpty())
            return std::nullopt;
        lines << u"m3u"_s << address;
        break;
    }
    case PlaylistKind::localFile:
        // A local file has no identity shared between devices, so it never syncs.
        return std::nullopt;
    }
    const QByteArray digest = QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

} // namespace SyncKey
