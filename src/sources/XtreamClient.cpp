/*
 * Builds "player_api.php" requests for one panel account, sends each as a single GET through a
 * network manager, and turns the JSON answers into the shared model records. fetch() is the one
 * path to the network: apiURL() builds the address, the reply body is gathered into a buffer with
 * room for the parser, and the finished handler turns redirects, HTTP statuses, transport errors
 * and empty bodies into failures before it fulfils a promise. Each public request chains onto that
 * future a continuation that passes the body to the matching XtreamDecoding function. Stream
 * addresses are built from the same base with no request at all.
 */
#include "sources/XtreamClient.h"

#include "foundation/Localized.h"
#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "foundation/TextFunctions.h"
#include "model/Hashing.h"
#include "model/SharedTail.h"
#include "model/TextArena.h"
#include "sources/LongListReserve.h"
#include "sources/XtreamResponses.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QStringBuilder>
#include <QThread>

#include <algorithm>
#include <map>
#include <memory>

size_t qHash(const XtreamCredentials &credentials, size_t seed)
{
    // Hashes all three fields, the same ones the defaulted operator== compares, so equal
    // credentials always hash alike.
    return qHashMulti(seed, credentials.base, credentials.username, credentials.password);
}

namespace {

// One manager per thread, as a manager may only be used from the thread it lives in.
QNetworkAccessManager *sharedNetworkManager()
{
    // A QPointer turns null once its manager is deleted, for example after a worker thread
    // finished, so a later call on this thread makes a new manager instead of using a dangling
    // one.
    thread_local QPointer<QNetworkAccessManager> manager;
    if (manager)
        return manager;
    auto *created = new QNetworkAccessManager;
    created->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QThread *thread = QThread::currentThread();
    // On the application's thread the manager is owned by the application object and dies with it.
    // On any other thread it is deleted once that thread finishes.
    if (QCoreApplication *app = QCoreApplication::instance(); app && app->thread() == thread)
        created->setParent(app);
    else
        QObject::connect(thread, &QThread::finished, created, &QObject::deleteLater);
    manager = created;
    return created;
}

// Every character outside the unreserved set is escaped, "+" included: panels read a bare
// "+" in a query as a blank, and a "/" or "?" must not split a path segment.
QString encoded(const QString &text)
{
    // Example: "a b+c/d" becomes "a%20b%2Bc%2Fd".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Whole decimal number with an optional sign and nothing else.
std::optional<qint64> seasonKeyNumber(const QString &key)
{
    // Examples: "3" gives 3, "+3" gives 3, "-2" gives -2, and "", "+", "3a" or "Season 1" give
    // nothing.
    qsizetype start = 0;
    if (!key.isEmpty() && (key.front() == QLatin1Char('+') || key.front() == QLatin1Char('-')))
        start = 1;
    // This also covers the empty key, so front() below is only reached on a non-empty key.
    if (key.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < key.size(); ++i) {
        if (key.at(i) < QLatin1Char('0') || key.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // A leading "+" is skipped before conversion. A run of digits too long for qint64 fails
    // toLongLong and gives nothing.
    const qint64 value = QStringView(key).mid(key.front() == QLatin1Char('+') ? 1 : 0).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The statuses the panel documents for an account that exists but may not be used.
bool isAccountStateStatus(const QString &status)
{
    // Trimmed and compared case-insensitively, so " Banned" counts.
    const QString lower = status.trimmed().toLower();
    return lower == QLatin1String("expired") || lower == QLatin1String("banned") || lower == QLatin1String("disabled");
}

QString decodedGuideText(const QString &raw)
{
    // Guide texts that do not decode are kept as given. Either way the result is trimmed.
    return base64Decoded(raw).value_or(raw).trimmed();
}

template <typename T> QFuture<XtreamResult<T>> failedFuture(const XtreamFailure &failure)
{
    // A future that is already finished, so a failure found before any request still reaches the
    // caller as a future.
    return QtFuture::makeReadyFuture(XtreamResult<T>(failure));
}

} // namespace

namespace XtreamDecoding {

XtreamResult<XtreamAccountInfo> accountInfo(QByteArray body)
{
    const auto answer = XtreamResponses::readAuthResponse(std::move(body));
    // An unreadable body is a decoding failure. A readable answer with no user section counts as a
    // refused login.
    if (!answer)
        return XtreamError::decoding();
    if (!answer->userInfo)
        return XtreamError::authFailed();
    const RawUserInfo &user = *answer->userInfo;
    if (!user.auth) {
        // Some panels refuse the login of an expired or banned account with auth 0 and say why
        // in the status; that is not a wrong password.
        if (user.status && isAccountStateStatus(*user.status))
            return XtreamError::accountDisabled(*user.status);
        return XtreamError::authFailed();
    }
    // A missing status becomes the localized "unknown" text. That text is neither "active" nor
    // "activo", so such an account is reported as disabled, with that text as its reason.
    const QString status = user.status.value_or(L("Desconocido"));
    const QString lower = status.toLower();
    // Only "active" and "activo", in any letter case, let the login through. The status is not
    // trimmed here, unlike in isAccountStateStatus(). Any other text becomes the reason of an
    // accountDisabled failure.
    if (lower != QLatin1String("active") && lower != QLatin1String("activo"))
        return XtreamError::accountDisabled(status);
    XtreamAccountInfo info;
    info.status = status;
    info.expiresAt = user.expDate;
    info.isTrial = user.isTrial;
    info.activeConnections = user.activeConnections;
    info.maxConnections = user.maxConnections;
    info.allowedFormats = user.allowedFormats;
    return info;
}

QList<MediaCategory> categories(QByteArray body, MediaKind kind)
{
    QList<MediaCategory> result;
    const bool read = XtreamResponses::readCategories(std::move(body), [&](RawCategory &&raw) {
        // Categories without an id are dropped. The kind is stamped on each, which is how live
        // categories become radio ones.
        if (!raw.id.isEmpty())
            result.append(MediaCategory { std::move(raw.id), std::move(raw.name), kind });
    });
    // If the reader fails part way, everything already appended is discarded, so the caller gets
    // all categories or none.
    return read ? result : QList<MediaCategory>();
}

QList<MediaItem> liveStreams(QByteArray body)
{
    QList<MediaItem> result;
    TextArena identifiers;
    MediaGroupPool groups;
    const bool read = XtreamResponses::readLiveStreams(
        std::move(body),
        [&](RawLiveStream &&raw) {
            // Streams without an id are skipped, as no id or address could be built for them.
            if (raw.streamID.isEmpty())
                return;
            MediaItem item;
            // The "live-", "movie-" and "series-" prefixes keep the ids of the three lists apart
            // even when the panel reuses a number across them.
            item.id = identifiers.joined(QLatin1StringView("live-"), raw.streamID);
            item.streamID = sharedTail(item.id, raw.streamID.size());
            item.name = std::move(raw.name);
            item.kind = MediaKind::live;
            item.logo = std::move(raw.icon);
            item.group = groups.shared(MediaGroup { .categoryID = std::move(raw.categoryID) });
            item.epgChannelID = std::move(raw.epgChannelID);
            item.number = raw.number;
            result.append(std::move(item));
        },
        [&](qsizetype count) { reserveLongList(result, count); });
    // As with categories, a body that fails to read yields an empty list, even after some items
    // were decoded.
    return read ? result : QList<MediaItem>();
}

QList<MediaItem> movies(QByteArray body)
{
    QList<MediaItem> result;
    TextArena identifiers;
    MediaGroupPool groups;
    const bool read = XtreamResponses::readVODStreams(
        std::move(body),
        [&](RawVODStream &&raw) {
            if (raw.streamID.isEmpty())
                return;
            MediaItem item;
            item.id = identifiers.joined(QLatin1StringView("movie-"), raw.streamID);
            item.streamID = sharedTail(item.id, raw.streamID.size());
            item.name = std::move(raw.name);
            item.kind = MediaKind::movie;
            item.logo = std::move(raw.icon);
            item.group = groups.shared(
                MediaGroup { .categoryID = std::move(raw.categoryID), .containerExtension = std::move(raw.containerExtension) });
            item.number = raw.number;
            item.rating = raw.rating;
            item.details = MediaDetails { .plot = std::move(raw.plot), .year = std::move(raw.year), .genre = std::move(raw.genre) };
            item.addedAt = raw.added;
            result.append(std::move(item));
        },
        [&](qsizetype count) { reserveLongList(result, count); });
    return read ? result : QList<MediaItem>();
}

QList<MediaItem> series(QByteArray body)
{
    QList<MediaItem> result;
    TextArena identifiers;
    MediaGroupPool groups;
    const bool read = XtreamResponses::readSeries(
        std::move(body),
        [&](RawSeries &&raw) {
            if (raw.seriesID.isEmpty())
                return;
            MediaItem item;
            item.id = identifiers.joined(QLatin1StringView("series-"), raw.seriesID);
            item.streamID = sharedTail(item.id, raw.seriesID.size());
            item.name = std::move(raw.name);
            item.kind = MediaKind::series;
            item.logo = std::move(raw.cover);
            item.group = groups.shared(MediaGroup { .categoryID = std::move(raw.categoryID) });
            item.number = raw.number;
            item.rating = raw.rating;
            item.details = MediaDetails { .plot = std::move(raw.plot),
                .year = std::move(raw.year),
                .cast = std::move(raw.cast),
                .director = std::move(raw.director),
                .genre = std::move(raw.genre),
                .backdrop = std::move(raw.backdrop) };
            // A series takes its added time from the panel's last-modified field.
            item.addedAt = raw.lastModified;
            result.append(std::move(item));
        },
        [&](qsizetype count) { reserveLongList(result, count); });
    return read ? result : QList<MediaItem>();
}

XtreamResult<XtreamSeriesInfo> seriesInfo(QByteArray body)
{
    auto answer = XtreamResponses::readSeriesInfo(std::move(body));
    if (!answer)
        return XtreamError::decoding();

    // std::map keeps the seasons in ascending number order and merges groups whose keys resolve to
    // the same season.
    std::map<qint64, QList<Episode>> bySeason;
    for (auto group = answer->episodes.cbegin(); group != answer->episodes.cend(); ++group) {
        const QList<RawEpisode> &episodes = group.value();
        // The season of a group comes from its key when that is a whole number, otherwise from its
        // first episode's season, otherwise it is 1. Example: key "2" gives 2; key "S3" whose
        // first episode says season 3 gives 3; key "x" with no season gives 1.
        qint64 groupSeason = 1;
        if (const auto number = seasonKeyNumber(group.key()))
            groupSeason = *number;
        else if (!episodes.isEmpty() && episodes.first().season)
            groupSeason = *episodes.first().season;

        QList<Episode> &season = bySeason[groupSeason];
        for (const RawEpisode &raw : episodes) {
            Episode episode;
            episode.id = QStringLiteral("ep-") + raw.id;
            episode.episodeID = raw.id;
            // An untitled episode 4 is shown as "Episodio 4".
            episode.title = raw.title.isEmpty() ? QStringLiteral("Episodio ") + QString::number(raw.episodeNumber) : raw.title;
            // An episode's own season number wins over its group's, so the value shown can differ
            // from the season the episode is listed under.
            episode.seasonNumber = raw.season.value_or(groupSeason);
            episode.episodeNumber = raw.episodeNumber;
            // Episodes with no container are assumed to be "mp4", the same default episodeURL()
            // applies.
            episode.containerExtension = raw.containerExtension.isEmpty() ? QStringLiteral("mp4") : raw.containerExtension;
            episode.plot = raw.plot;
            episode.durationSeconds = raw.durationSeconds;
            episode.still = urlOf(raw.still);
            season.append(std::move(episode));
        }
    }

    XtreamSeriesInfo result;
    for (auto &[number, episodes] : bySeason) {
        Season season;
        season.id = QStringLiteral("s-") + QString::number(number);
        season.number = number;
        // Seasons the panel does not name are called "Temporada" followed by their number.
        season.name = answer->seasonNames.value(number, QStringLiteral("Temporada ") + QString::number(number));
        // A stable sort keeps the panel's order among episodes that share a number.
        std::stable_sort(
            episodes.begin(), episodes.end(), [](const Episode &a, const Episode &b) { return a.episodeNumber < b.episodeNumber; });
        season.episodes = std::move(episodes);
        result.seasons.append(std::move(season));
    }
    // Series details are set only when the answer carries an info section; the seasons do not
    // depend on it.
    if (const auto &info = answer->info) {
        SeriesDetails details;
        details.plot = info->plot;
        details.cast = info->cast;
        details.director = info->director;
        details.genre = info->genre;
        details.year = info->year;
        details.rating = info->rating;
        details.backdrop = urlOf(info->backdrop);
        details.cover = urlOf(info->cover);
        result.details = details;
    }
    return result;
}

QList<EPGEntry> shortEPG(QByteArray body)
{
    const auto answer = XtreamResponses::readEPG(std::move(body));
    if (!answer)
        return {};
    QList<EPGEntry> entries;
    for (const RawEPGEntry &raw : answer->listings) {
        // Listings without both times, or whose end is not after their start, are skipped.
        if (!raw.start || !raw.end || *raw.end <= *raw.start)
            continue;
        EPGEntry entry;
        entry.id = raw.id;
        entry.title = decodedGuideText(raw.title);
        // Set after decoding, so a title that decodes to blanks also gets the placeholder.
        if (entry.title.isEmpty())
            entry.title = L("Sin título");
        entry.details = decodedGuideText(raw.details);
        entry.start = *raw.start;
        entry.end = *raw.end;
        entries.append(std::move(entry));
    }
    // Stable, so programmes that start at the same time keep the panel's order.
    std::stable_sort(entries.begin(), entries.end(), [](const EPGEntry &a, const EPGEntry &b) { return a.start < b.start; });
    return entries;
}

std::optional<MediaItem> movieDetails(QByteArray body, const QString &streamID)
{
    const auto answer = XtreamResponses::readVODInfo(std::move(body));
    // No info section means no details, not a failure.
    if (!answer || !answer->info)
        return std::nullopt;
    const RawVODInfo &info = *answer->info;
    MediaItem item;
    // The same "movie-" id that movies() gives, so the details match the catalogue entry.
    item.id = QStringLiteral("movie-") + streamID;
    item.streamID = streamID;
    item.name = info.name.value_or(QString());
    item.kind = MediaKind::movie;
    item.logo = info.cover;
    if (answer->movieData)
        item.group = MediaGroup { .containerExtension = answer->movieData->containerExtension };
    item.rating = info.rating;
    item.details = MediaDetails { .plot = info.plot,
        .year = info.year,
        .cast = info.cast,
        .director = info.director,
        .genre = info.genre,
        .durationSeconds = info.durationSeconds,
        .backdrop = info.backdrop };
    return item;
}

} // namespace XtreamDecoding

XtreamClient::XtreamClient(XtreamCredentials credentials, QString userAgent, QNetworkAccessManager *network)
    : m_credentials(std::move(credentials))
    , m_userAgent(std::move(userAgent))
    , m_network(network)
{
    // Registered before any request is made, so every log line from this client can already hide
    // them.
    Redaction::registerSecret(m_credentials.username);
    Redaction::registerSecret(m_credentials.password);
}

std::optional<QUrl> XtreamClient::normalizedServerURL(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lower = trimmed.toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        trimmed.prepend(QLatin1String("http://"));
    QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    QString path = url.path(QUrl::FullyEncoded);
    if (path.toLower().endsWith(QLatin1String(".php")))
        path.truncate(path.lastIndexOf(QLatin1Char('/')) + 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path, QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    if (!url.isValid())
        return std::nullopt;
    return url;
}

XtreamResult<QUrl> XtreamClient::apiURL(const std::optional<QString> &action, const QMap<QString, QString> &params) const
{
    const QUrl &base = m_credentials.base;
    // A client built with a base that did not pass normalizedServerURL() fails here instead of
    // sending a malformed request.
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty())
        return XtreamError::badServerURL();
    QUrl url = base;
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QLatin1String("player_api.php"), QUrl::TolerantMode);

    // The query is built by hand from escaped parts and set in strict mode, so QUrl does not
    // re-interpret a "+" or "&" inside a credential.
    QString query
        = QLatin1String("username=") + encoded(m_credentials.username) + QLatin1String("&password=") + encoded(m_credentials.password);
    if (action)
        query += QLatin1String("&action=") + encoded(*action);
    // QMap iterates its keys in ascending order.
    for (auto param = params.cbegin(); param != params.cend(); ++param)
        query += QLatin1Char('&') + encoded(param.key()) + QLatin1Char('=') + encoded(param.value());
    url.setQuery(query, QUrl::StrictMode);
    if (!url.isValid())
        return XtreamError::badServerURL();
    return url;
}

QFuture<XtreamResult<QByteArray>> XtreamClient::fetch(const std::optional<QString> &action, const QMap<QString, QString> &params) const
{
    const XtreamResult<QUrl> url = apiURL(action, params);
    if (!url)
        return failedFuture<QByteArray>(url.failure());

    QNetworkRequest request(url.value());
    // The transfer timeout is an inactivity limit, not a cap on the whole download, so a long
    // catalogue that keeps arriving does not time out.
    request.setTransferTimeout(int(m_timeout.count()));
    // Every request goes to the network and nothing is stored, so account states and catalogues
    // are always fresh.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setRawHeader("Accept", "application/json");

    QNetworkAccessManager *network = m_network ? m_network : sharedNetworkManager();
    // Redacted once and captured by the finished handler, so no log line built later ever holds
    // the raw address.
    const QString shownAddress = Redaction::redact(url.value());
    qCDebug(lcSources) << "GET" << shownAddress;

    // The promise is shared with the finished handler, which keeps it alive after this method
    // returns, until the reply is done.
    auto promise = std::make_shared<QPromise<XtreamResult<QByteArray>>>();
    promise->start();
    QFuture<XtreamResult<QByteArray>> future = promise->future();

    QNetworkReply *reply = network->get(request);
    // The body is gathered with room for the JSON parser's padding, so it is never copied again.
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        if (body->isEmpty()) {
            // The announced length is the server's word: trusted only up to a size that real
            // catalogues stay within, so a false one cannot take the memory. Longer bodies grow.
            constexpr qint64 largestReservation = 256 * 1024 * 1024;
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            // When the length header is absent it reads as 0, so the first chunk's size is used
            // instead. Example: an announced 10 MiB with 16 KiB available reserves 10 MiB plus the
            // padding, and a claimed 2 GiB reserves only the 256 MiB cap.
            body->reserve(qMin(qMax(announced, available), largestReservation) + XtreamResponses::parserPadding());
        }
        const qsizetype start = body->size();
        // Reading straight into the grown buffer avoids an intermediate copy. The size is then cut
        // back to what was really read, and a failed read counts as 0.
        body->resize(start + available);
        const qint64 read = reply->read(body->data() + start, available);
        body->resize(start + qMax<qint64>(read, 0));
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, promise, shownAddress] {
        // Deleted later, not at once, because this handler is still running inside one of the
        // reply's own signals.
        reply->deleteLater();
        // Bytes that arrived with the finished signal but were never passed to readyRead are
        // appended here.
        if (reply->bytesAvailable() > 0)
            body->append(reply->readAll());
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        XtreamResult<QByteArray> result;
        // The checks run in order: a redirect that was not followed, then any HTTP status outside
        // 200 to 299, then other transport errors, and last an empty body. So a 404 is reported as
        // an HTTP failure rather than as a generic network error, and an answer with no HTTP
        // status goes on to the transport check.
        if (isRedirectFailure(reply->error())) {
            // The last answer was the redirect itself: its status says nothing the user can use.
            qCWarning(lcSources) << "redirect not followed from" << shownAddress;
            result = TransportError { reply->error(), transportErrorMessage(reply->error()) };
        } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            qCWarning(lcSources) << "HTTP" << status.toInt() << "from" << shownAddress;
            result = XtreamError::http(status.toInt());
        } else if (reply->error() != QNetworkReply::NoError) {
            // The error text may repeat the address, so it is redacted too.
            qCWarning(lcSources) << "request failed:" << Redaction::redact(reply->errorString());
            result = TransportError { reply->error(), transportErrorMessage(reply->error()) };
        } else if (body->isEmpty()) {
            result = XtreamError::emptyResponse();
        } else {
            // The gathered buffer is moved into the result, keeping the parser's padding room.
            result = std::move(*body);
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    return future;
}

QFuture<XtreamResult<XtreamAccountInfo>> XtreamClient::accountInfo() const
{
    return fetch(std::nullopt).then([](XtreamResult<QByteArray> body) -> XtreamResult<XtreamAccountInfo> {
        if (!body)
            return body.failure();
        return XtreamDecoding::accountInfo(body.takeValue());
    });
}

QFuture<XtreamResult<QList<MediaCategory>>> XtreamClient::categories(MediaKind kind) const
{
    QString action;
    // Radio shares the live categories action; the kind passed to the decoder is what marks the
    // categories as radio.
    switch (kind) {
    case MediaKind::live:
    case MediaKind::radio:
        action = QStringLiteral("get_live_categories");
        break;
    case MediaKind::movie:
        action = QStringLiteral("get_vod_categories");
        break;
    case MediaKind::series:
        action = QStringLiteral("get_series_categories");
        break;
    }
    return fetch(action).then([kind](XtreamResult<QByteArray> body) -> XtreamResult<QList<MediaCategory>> {
        if (!body)
            return body.failure();
        return XtreamDecoding::categories(body.takeValue(), kind);
    });
}

namespace {

// The long lists are decoded on the thread pool; the future still reports to the caller's thread
// through whatever the caller attaches to it.
QFuture<XtreamResult<QList<MediaItem>>> decodedList(QFuture<XtreamResult<QByteArray>> fetched, QList<MediaItem> (*decode)(QByteArray))
{
    // Launch::Async runs the decoding on the global thread pool, so the future finishes there and
    // not on the thread that made the request.
    return fetched.then(QtFuture::Launch::Async, [decode](XtreamResult<QByteArray> body) -> XtreamResult<QList<MediaItem>> {
        if (!body)
            return body.failure();
        return decode(body.takeValue());
    });
}

} // namespace

QFuture<XtreamResult<QList<MediaItem>>> XtreamClient::liveStreams() const
{
    return decodedList(fetch(QStringLiteral("get_live_streams")), XtreamDecoding::liveStreams);
}

QFuture<XtreamResult<QList<MediaItem>>> XtreamClient::movies() const
{
    return decodedList(fetch(QStringLiteral("get_vod_streams")), XtreamDecoding::movies);
}

QFuture<XtreamResult<QList<MediaItem>>> XtreamClient::series() const
{
    return decodedList(fetch(QStringLiteral("get_series")), XtreamDecoding::series);
}

QFuture<XtreamResult<XtreamSeriesInfo>> XtreamClient::seriesInfo(const QString &seriesID) const
{
    return fetch(QStringLiteral("get_series_info"), { { QStringLiteral("series_id"), seriesID } })
        .then([](XtreamResult<QByteArray> body) -> XtreamResult<XtreamSeriesInfo> {
            if (!body)
                return body.failure();
            return XtreamDecoding::seriesInfo(body.takeValue());
        });
}

QFuture<XtreamResult<QList<EPGEntry>>> XtreamClient::shortEPG(const QString &streamID, int limit) const
{
    // The limit is sent as given, in decimal.
    return fetch(
        QStringLiteral("get_short_epg"), { { QStringLiteral("stream_id"), streamID }, { QStringLiteral("limit"), QString::number(limit) } })
        .then([](XtreamResult<QByteArray> body) -> XtreamResult<QList<EPGEntry>> {
            if (!body)
                return body.failure();
            return XtreamDecoding::shortEPG(body.takeValue());
        });
}

QFuture<XtreamResult<std::optional<MediaItem>>> XtreamClient::movieDetails(const QString &streamID) const
{
    return fetch(QStringLiteral("get_vod_info"), { { QStringLiteral("vod_id"), streamID } })
        .then([streamID](XtreamResult<QByteArray> body) -> XtreamResult<std::optional<MediaItem>> {
            if (!body)
                return body.failure();
            return XtreamDecoding::movieDetails(body.takeValue(), streamID);
        });
}

QUrl XtreamClient::streamURL(const QString &kind, const QString &fileName) const
{
    QUrl url = m_credentials.base;
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += kind + QLatin1Char('/') + encoded(m_credentials.username) + QLatin1Char('/') + encoded(m_credentials.password)
        + QLatin1Char('/') + encoded(fileName);
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

namespace {

QString containerOrDefault(const std::optional<QString> &container)
{
    // A missing, empty or blank container becomes "mp4". Surrounding blanks are dropped, so " mkv
    // " gives "mkv".
    const QString trimmed = container.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("mp4") : trimmed;
}

} // namespace

QUrl XtreamClient::liveURL(const QString &streamID, LiveFormat format) const
{
    // Only LiveFormat::ts gives ".ts"; every other format gives ".m3u8".
    return streamURL(QStringLiteral("live"), streamID + (format == LiveFormat::ts ? QStringLiteral(".ts") : QStringLiteral(".m3u8")));
}

QUrl XtreamClient::movieURL(const QString &streamID, const std::optional<QString> &container) const
{
    return streamURL(QStringLiteral("movie"), streamID + QLatin1Char('.') + containerOrDefault(container));
}

QUrl XtreamClient::episodeURL(const QString &episodeID, const std::optional<QString> &container) const
{
    return streamURL(QStringLiteral("series"), episodeID + QLatin1Char('.') + containerOrDefault(container));
}
