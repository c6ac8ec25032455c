/*
 * Recognises panel stream addresses and swaps their credential segments. The path is split in
 * encoded form, the shape is checked, and the third- and second-last segments are replaced. For
 * example, "/live/user/pass/123.ts" splits into "", "live", "user", "pass" and "123.ts", and
 * stripped gives "/live/-/-/123.ts". A path prefix such as "/p/live/user/pass/1.ts" only adds
 * leading segments, which is why the kind is counted from the end.
 */
#include "model/PanelStreamAddress.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace PanelStreamAddress {

namespace {

// The path is split in its encoded form so that a "/" inside a user name or password (sent as %2F)
// never counts as a separator.
QStringList encodedSegments(const QUrl &url)
{
    return url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
}

bool hasPanelShape(const QUrl &url, const QStringList &segments)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != "http"_L1 && scheme != "https"_L1)
        return false;
    const qsizetype count = segments.size();
    if (count < 5) // the empty text before the leading "/", kind, user name, password, file
        return false;
    const QString &kind = segments.at(count - 4);
    // An empty last segment, as in a path ending in "/", disqualifies the address.
    return (kind == "live"_L1 || kind == "movie"_L1 || kind == "series"_L1) && !segments.at(count - 1).isEmpty();
}

QUrl withCredentialSegments(const QUrl &url, QStringList segments, const QString &encodedUser, const QString &encodedPassword)
{
    const qsizetype count = segments.size();
    segments[count - 3] = encodedUser;
    segments[count - 2] = encodedPassword;
    QUrl result = url;
    // The joined path is already percent-encoded; TolerantMode keeps escapes such as %2F as
    // escapes instead of encoding their "%" again.
    result.setPath(segments.join(QLatin1Char('/')), QUrl::TolerantMode);
    return result;
}

} // namespace

bool isPanelStreamAddress(const QUrl &url)
{
    return hasPanelShape(url, encodedSegments(url));
}

bool holdsPlaceholder(const QUrl &url)
{
    const QStringList segments = encodedSegments(url);
    if (!hasPanelShape(url, segments))
        return false;
    const qsizetype count = segments.size();
    // Both credential segments must be exactly the placeholder; an address with only one of them
    // replaced is in neither the stored nor the playable form.
    return segments.at(count - 3) == QLatin1String(placeholder) && segments.at(count - 2) == QLatin1String(placeholder);
}

bool holdsCredentials(const QUrl &url)
{
    return isPanelStreamAddress(url) && !holdsPlaceholder(url);
}

QUrl stripped(const QUrl &url)
{
    const QStringList segments = encodedSegments(url);
    if (!hasPanelShape(url, segments))
        return url;
    return withCredentialSegments(url, segments, QLatin1String(placeholder), QLatin1String(placeholder));
}

QUrl rebuilt(const QUrl &url, const QString &username, const QString &password)
{
    // Only the stored form is rebuilt, so an address that still holds credentials keeps them
    // unchanged.
    if (!holdsPlaceholder(url))
        return url;
    // Percent-encoding turns a "/" in a password into %2F, so "a/b" stays one segment as "a%2Fb"
    // and the shape is kept.
    return withCredentialSegments(url, encodedSegments(url), QString::fromLatin1(QUrl::toPercentEncoding(username)),
        QString::fromLatin1(QUrl::toPercentEncoding(password)));
}

} // namespace PanelStreamAddress
