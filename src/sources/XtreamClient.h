#pragma once

#include "model/AppSettings.h"
#include "model/EPGEntry.h"
#include "model/MediaCategory.h"
#include "model/MediaItem.h"
#include "model/MediaKind.h"
#include "model/Season.h"
#include "model/SeriesDetails.h"
#include "model/XtreamAccountInfo.h"
#include "sources/XtreamError.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// One account on an Xtream-Codes panel. The password is held in memory only.
struct XtreamCredentials
{
    // As normalizedServerURL() gives it: scheme, host, optional port and path prefix, no trailing slash.
    QUrl base;
    QString username;
    QString password;

    bool operator==(const XtreamCredentials &) const = default;
};

size_t qHash(const XtreamCredentials &credentials, size_t seed = 0);

// The seasons of a series, and the facts that came with them.
struct XtreamSeriesInfo
{
    QList<Season> seasons;
    std::optional<SeriesDetails> details;

    bool operator==(const XtreamSeriesInfo &) const = default;
};

// Talks to one panel account through "player_api.php". A small value with no state between
// calls: whoever needs one makes one. Every request is one GET that bypasses any cache, made
// from a thread with an event loop (the main thread); the futures finish there, except those
// of the long catalogue lists, which are decoded on the thread pool and finish there, so a
// caller attaches its continuation with a context object. Nothing it logs or reports holds the
// password in clear.
class XtreamClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout { 45000 };

    // Registers the user name and password for redaction. Without a manager the requests go
    // through one shared manager per thread.
    XtreamClient(XtreamCredentials credentials, QString userAgent, QNetworkAccessManager *network = nullptr);

    const XtreamCredentials &credentials() const { return m_credentials; }
    const QString &userAgent() const { return m_userAgent; }

    // Inactivity time after which a request ends with a transport error.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The base address of a server text as a user types it: "http://" added when no scheme is
    // given, a trailing script name ("player_api.php", "get.php"), trailing slashes, query and
    // fragment removed. Nothing for empty or hostless texts.
    static std::optional<QUrl> normalizedServerURL(const QString &text);

    QFuture<XtreamResult<XtreamAccountInfo>> accountInfo() const;
    // Radio categories are the live ones, marked radio.
    QFuture<XtreamResult<QList<MediaCategory>>> categories(MediaKind kind) const;
    QFuture<XtreamResult<QList<MediaItem>>> liveStreams() const;
    QFuture<XtreamResult<QList<MediaItem>>> movies() const;
    QFuture<XtreamResult<QList<MediaItem>>> series() const;
    QFuture<XtreamResult<XtreamSeriesInfo>> seriesInfo(const QString &seriesID) const;
    QFuture<XtreamResult<QList<EPGEntry>>> shortEPG(const QString &streamID, int limit) const;
    QFuture<XtreamResult<std::optional<MediaItem>>> movieDetails(const QString &streamID) const;

    // Stream addresses: no request, never fail. The user name, the password and the file name
    // are each one path segment, percent-encoded, whatever characters they hold.
    QUrl liveURL(const QString &streamID, LiveFormat format) const;
    QUrl movieURL(const QString &streamID, const std::optional<QString> &container) const;
    QUrl episodeURL(const QString &episodeID, const std::optional<QString> &container) const;

private:
    XtreamResult<QUrl> apiURL(const std::optional<QString> &action, const QMap<QString, QString> &params) const;
    QFuture<XtreamResult<QByteArray>> fetch(const std::optional<QString> &action, const QMap<QString, QString> &params = {}) const;
    QUrl streamURL(const QString &kind, const QString &fileName) const;

    XtreamCredentials m_credentials;
    QString m_userAgent;
    QNetworkAccessManager *m_network = nullptr;
    std::chrono::milliseconds m_timeout = defaultTimeout;
};

// The conversion of panel answers into the shared records, as the client applies it once a
// body has arrived. List answers that cannot be read give empty lists.
namespace XtreamDecoding {

XtreamResult<XtreamAccountInfo> accountInfo(QByteArray body);
QList<MediaCategory> categories(QByteArray body, MediaKind kind);
QList<MediaItem> liveStreams(QByteArray body);
QList<MediaItem> movies(QByteArray body);
QList<MediaItem> series(QByteArray body);
XtreamResult<XtreamSeriesInfo> seriesInfo(QByteArray body);
QList<EPGEntry> shortEPG(QByteArray body);
std::optional<MediaItem> movieDetails(QByteArray body, const QString &streamID);

} // namespace XtreamDecoding
