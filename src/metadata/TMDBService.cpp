/*
 * Keeps a cache of TMDB titles, known misses, season episodes and genres per item, loads it from a
 * file when constructed, and answers lookups from it or through TMDBRequestCore. basic and full
 * hand out futures. basicLookup and fullLookup gather the callers of one title key in
 * m_pendingBasic or m_pendingFull, so one request per key is in flight; episodes does the same per
 * season in m_pendingSeason. Each cache change calls scheduleSave, and save hands a snapshot to
 * the writer. The key lives in the system keyring and in the request core, and a 401 for the
 * current key withdraws it.
 */
#include "metadata/TMDBService.h"

#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace std::chrono_literals;

namespace {

// Above this many titles, save drops every title at once rather than trimming; misses, seasons and
// genres stay.
constexpr int mostTitles = 6000;

// Wraps a value in a future that is already finished, for answers known without a request.
template <typename T> QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

// Owner-only and atomic; empty bytes stand for "remove the file", so a removal takes its turn
// after the writes asked before it.
bool writeCacheFile(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        JSONStore::remove(path);
        return true;
    }
    // The folder is created first. QSaveFile writes to a temporary file, and only commit replaces
    // the old one, so a short write or failed commit leaves the previous file in place.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    const bool written = file.commit();
    if (!written)
        qCWarning(lcMetadata) << "The TMDB cache file could not be written";
    return written;
}

// For example show 1399, season 2 gives "1399|2".
QString seasonKeyOf(qint64 tvID, qint64 season)
{
    return QString::number(tvID) + QLatin1Char('|') + QString::number(season);
}

} // namespace

TMDBService &TMDBService::shared()
{
    // Created once, on the first call. When an application exists, the service moves to its thread
    // and becomes its child, so it is deleted with it. Without one, it stays on the calling thread
    // with no parent.
    static TMDBService *const instance = [] {
        auto *service = new TMDBService;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            service->moveToThread(application->thread());
            service->setParent(application);
        }
        return service;
    }();
    return *instance;
}

TMDBService::TMDBService(Options options, QObject *parent)
    : QObject(parent)
    , m_requests(new TMDBRequestCore(this))
    , m_path((options.folder.isEmpty() ? AppPaths::folder() : options.folder) + QLatin1Char('/') + QLatin1String(TMDBCacheFile::fileName))
    , m_saveTimer((options.timers ? options.timers : systemTimers())())
    , m_writer(options.sink ? options.sink : LatestWinsWriter::Sink(writeCacheFile))
{
    connect(m_saveTimer.get(), &StoreTimer::timeout, this, &TMDBService::save);
    // A stored key is trimmed before use, and one that is only white space counts as none. load
    // runs last.
    if (const std::optional<QString> key = Keychain::get(QLatin1String(keyAccount)); key && !key->trimmed().isEmpty()) {
        m_requests->setKey(key->trimmed());
        m_hasKey = true;
    }
    load();
}

TMDBService::~TMDBService()
{
    // A save still waiting on the timer is done now, so recent changes are not lost.
    if (m_saveTimer->isActive()) {
        m_saveTimer->stop();
        save();
    }
}

void TMDBService::load()
{
    QFile file(m_path);
    // A missing file leaves the cache empty. Content that does not decode also leaves it empty,
    // and the next save overwrites the file.
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (std::optional<TMDBCacheContent> content = TMDBCacheFile::decode(file.readAll()))
        m_content = std::move(*content);
    else
        qCInfo(lcMetadata) << "The TMDB cache file does not read; starting empty";
}

// ---- the key

void TMDBService::setHasKey(bool hasKey)
{
    // Emits only on a real change.
    if (m_hasKey == hasKey)
        return;
    m_hasKey = hasKey;
    Q_EMIT hasKeyChanged();
}

QFuture<TMDBService::KeyOutcome> TMDBService::setKey(const QString &text)
{
    const QString candidate = text.trimmed();
    // Empty or white-space input finishes at once, with no request.
    if (candidate.isEmpty())
        return ready(KeyOutcome { false, L("Pega la clave primero.") });
    auto promise = std::make_shared<QPromise<KeyOutcome>>();
    promise->start();
    QFuture<KeyOutcome> future = promise->future();
    // The candidate is tried on /configuration as its own key, and noteError is not called, so a
    // refused candidate leaves the current key in place. Only on success is it set in the request
    // core. It stays set for this run even when the keyring refuses it.
    m_requests->get(QStringLiteral("/configuration"), {}, candidate, [this, candidate, promise](const TMDBRequestCore::Answer &answer) {
        KeyOutcome outcome;
        if (answer.error) {
            outcome.message = answer.error->description();
        } else {
            m_requests->setKey(candidate);
            outcome.saved = true;
            if (Keychain::set(candidate, QLatin1String(keyAccount))) {
                outcome.message = L("Clave guardada. Las fichas ya se completan con TMDB.");
            } else {
                qCWarning(lcMetadata) << "The keyring refused the TMDB key; it is kept for this run only";
                outcome.message = L("TMDB acepta la clave, pero el llavero del sistema no la guardó: se usará hasta que cierres la aplicación.");
            }
            setHasKey(true);
        }
        promise->addResult(outcome);
        promise->finish();
    });
    return future;
}

// The key leaves both keyring and request core, so later requests fail with noKey and are not
// sent.
void TMDBService::removeKey()
{
    Keychain::remove(QLatin1String(keyAccount));
    m_requests->setKey(QString());
    setHasKey(false);
}

// Only a 401 for the key now in use withdraws it; transport, decode and other status errors leave
// the key as it is.
void TMDBService::noteError(const TMDBRequestCore::Answer &answer)
{
    // A refusal of a key already replaced (a slow request that went with the old one) changes nothing.
    if (answer.error && answer.error->kind == TMDBError::Kind::badKey && answer.key == m_requests->key()) {
        qCWarning(lcMetadata) << "TMDB no longer accepts the key";
        m_requests->setKey(QString());
        setHasKey(false);
    }
}

// ---- lookups

QFuture<std::optional<TMDBTitle>> TMDBService::basic(const MediaItem &item)
{
    // Every check that can answer without a request runs before a promise is made: no key, no
    // query for the item, a cached title, a known miss.
    if (!m_hasKey)
        return ready(std::optional<TMDBTitle>());
    const std::optional<Query> query = TitleKey::query(item);
    if (!query)
        return ready(std::optional<TMDBTitle>());
    if (const auto found = m_content.titles.constFind(query->key); found != m_content.titles.constEnd())
        return ready(std::optional<TMDBTitle>(found.value()));
    if (m_content.misses.contains(query->key))
        return ready(std::optional<TMDBTitle>());
    // Each caller has its own future: one that cancels its own stops nobody else.
    auto promise = std::make_shared<QPromise<std::optional<TMDBTitle>>>();
    promise->start();
    QFuture<std::optional<TMDBTitle>> future = promise->future();
    basicLookup(*query, [promise](const std::optional<TMDBTitle> &title) {
        promise->addResult(title);
        promise->finish();
    });
    return future;
}

// Repeats the cache checks because fullLookup calls it directly. The first caller for a key opens
// the pending list and starts the search; later callers for the same key only join that list.
void TMDBService::basicLookup(const Query &query, TitleCallback done)
{
    if (!m_hasKey)
        return done(std::nullopt);
    if (const auto found = m_content.titles.constFind(query.key); found != m_content.titles.constEnd())
        return done(found.value());
    if (m_content.misses.contains(query.key))
        return done(std::nullopt);
    auto pending = m_pendingBasic.find(query.key);
    if (pending != m_pendingBasic.end()) {
        pending->append(std::move(done));
        return;
    }
    m_pendingBasic.insert(query.key, { std::move(done) });
    search(query, true, [this, key = query.key](std::optional<TMDBTitle> title, bool failed) {
        // A failed search is neither cached nor recorded as a miss, so the next call asks again. A
        // search with no hit is kept as a miss.
        if (!failed) {
            if (title)
                m_content.titles.insert(key, *title);
            else
                m_content.misses.insert(key);
            scheduleSave();
        }
        // The list leaves the map before callbacks run, so a callback that looks up the same key
        // starts a fresh request instead of joining a finished one.
        const QList<TitleCallback> waiting = m_pendingBasic.take(key);
        for (const TitleCallback &callback : waiting)
            callback(title);
    });
}

void TMDBService::search(const Query &query, bool withYear, std::function<void(std::optional<TMDBTitle>, bool)> done)
{
    TMDBRequestCore::Items items {
        { QStringLiteral("query"), query.title },
        { QStringLiteral("language"), TMDBMapping::requestLanguage() },
        { QStringLiteral("include_adult"), QStringLiteral("false") },
    };
    // A year is sent only when asked for and known; series send it as first_air_date_year.
    const bool sendsYear = withYear && query.year;
    if (sendsYear)
        items.append({ query.isSeries ? QStringLiteral("first_air_date_year") : QStringLiteral("year"), *query.year });
    const QString path = query.isSeries ? QStringLiteral("/search/tv") : QStringLiteral("/search/movie");
    m_requests->get(path, items, std::nullopt, [this, query, sendsYear, done = std::move(done)](const TMDBRequestCore::Answer &answer) {
        noteError(answer);
        if (answer.error)
            return done(std::nullopt, true);
        const std::optional<TMDBResponses::SearchResponse> response = TMDBResponses::decodeSearch(answer.body);
        if (!response) {
            qCWarning(lcMetadata) << "A TMDB search answer does not read";
            return done(std::nullopt, true);
        }
        // No results with a year sent leads to one more search without it. A query with year 2020
        // that finds nothing is asked again with only title, language and include_adult. withYear
        // false stops any further retry.
        if (response->results.isEmpty() && sendsYear)
            return search(query, false, done);
        done(TMDBMapping::searchRecord(*response, query, m_requests->imageBase()), false);
    });
}

QFuture<std::optional<TMDBTitle>> TMDBService::full(const MediaItem &item)
{
    const std::optional<Query> query = TitleKey::query(item);
    if (!m_hasKey || !query)
        return ready(std::optional<TMDBTitle>());
    auto promise = std::make_shared<QPromise<std::optional<TMDBTitle>>>();
    promise->start();
    QFuture<std::optional<TMDBTitle>> future = promise->future();
    // The genres of a complete title are recorded against the item before the future finishes.
    fullLookup(*query, [this, promise, itemID = item.id](const std::optional<TMDBTitle> &title) {
        recordGenres(itemID, title);
        promise->addResult(title);
        promise->finish();
    });
    return future;
}

void TMDBService::fullLookup(const Query &query, TitleCallback done)
{
    // The basic record comes first, and with none the answer is nothing. A record already complete
    // at the current details version is returned as is; one from an older version is fetched
    // again.
    basicLookup(query, [this, query, done = std::move(done)](const std::optional<TMDBTitle> &basicTitle) mutable {
        if (!basicTitle)
            return done(std::nullopt);
        if (basicTitle->complete && basicTitle->detailsVersion.value_or(0) >= TMDBTitle::currentDetailsVersion)
            return done(basicTitle);
        // Callers of details already being fetched for this key join the pending list instead of
        // sending another request.
        auto pending = m_pendingFull.find(query.key);
        if (pending != m_pendingFull.end()) {
            pending->append(std::move(done));
            return;
        }
        m_pendingFull.insert(query.key, { std::move(done) });
        const TMDBTitle basic = *basicTitle;
        const QString path = (basic.isSeries ? QStringLiteral("/tv/") : QStringLiteral("/movie/")) + QString::number(basic.id);
        const QString language = TMDBMapping::requestLanguage();
        // include_video_language takes the two-letter language plus en and null, so "es-MX" asks
        // for "es,en,null". Credits and videos come back in the same answer.
        const TMDBRequestCore::Items items {
            { QStringLiteral("language"), language },
            { QStringLiteral("append_to_response"), QStringLiteral("credits,videos") },
            { QStringLiteral("include_video_language"), language.left(2) + QStringLiteral(",en,null") },
        };
        m_requests->get(path, items, std::nullopt, [this, basic, key = query.key](const TMDBRequestCore::Answer &answer) {
            noteError(answer);
            // Any failure still answers with the basic record, and nothing new is cached, so the
            // next full lookup tries the details again.
            std::optional<TMDBTitle> result = basic;
            if (!answer.error) {
                if (const std::optional<TMDBResponses::DetailsResponse> response = TMDBResponses::decodeDetails(answer.body)) {
                    result = TMDBMapping::detailsRecord(*response, basic.isSeries, m_requests->imageBase(), TMDBMapping::spanishInterface());
                    m_content.titles.insert(key, *result);
                    scheduleSave();
                } else {
                    qCWarning(lcMetadata) << "A TMDB details answer does not read";
                }
            }
            const QList<TitleCallback> waiting = m_pendingFull.take(key);
            for (const TitleCallback &callback : waiting)
                callback(result);
        });
    });
}

// Only a complete title with genres counts. The signal fires and a save is scheduled only when the
// item's genres change.
void TMDBService::recordGenres(const QString &itemID, const std::optional<TMDBTitle> &title)
{
    if (!title || !title->complete || title->genres.isEmpty())
        return;
    const auto known = m_content.itemGenres.constFind(itemID);
    if (known != m_content.itemGenres.constEnd() && known.value() == title->genres)
        return;
    m_content.itemGenres.insert(itemID, title->genres);
    Q_EMIT itemGenresChanged();
    scheduleSave();
}

// Answers from the cache alone, without a request, whether or not a key is set.
std::optional<TMDBTitle> TMDBService::cached(const MediaItem &item) const
{
    const std::optional<Query> query = TitleKey::query(item);
    if (!query)
        return std::nullopt;
    const auto found = m_content.titles.constFind(query->key);
    if (found == m_content.titles.constEnd())
        return std::nullopt;
    return found.value();
}

QFuture<TMDBService::Episodes> TMDBService::episodes(qint64 tvID, qint64 season)
{
    if (!m_hasKey)
        return ready(Episodes());
    const QString key = seasonKeyOf(tvID, season);
    if (const auto found = m_content.seasons.constFind(key); found != m_content.seasons.constEnd())
        return ready(byNumber(found.value()));
    auto promise = std::make_shared<QPromise<Episodes>>();
    promise->start();
    QFuture<Episodes> future = promise->future();
    // Each caller's future gets the episodes keyed by number; a failed season gives an empty map.
    SeasonCallback done = [promise](const std::optional<QList<TMDBEpisode>> &list) {
        promise->addResult(byNumber(list.value_or(QList<TMDBEpisode>())));
        promise->finish();
    };
    // Callers of a season already being fetched join its pending list; only the first sends the
    // request.
    auto pending = m_pendingSeason.find(key);
    if (pending != m_pendingSeason.end()) {
        pending->append(std::move(done));
        return future;
    }
    m_pendingSeason.insert(key, { std::move(done) });
    seasonRequest(tvID, season, key, [this, key](const std::optional<QList<TMDBEpisode>> &list) {
        // The list is taken before callbacks run, so a callback asking for the same season starts
        // a new request.
        const QList<SeasonCallback> waiting = m_pendingSeason.take(key);
        for (const SeasonCallback &callback : waiting)
            callback(list);
    });
    return future;
}

void TMDBService::seasonRequest(qint64 tvID, qint64 season, const QString &seasonKey, SeasonCallback done)
{
    const QString path = QStringLiteral("/tv/") + QString::number(tvID) + QStringLiteral("/season/") + QString::number(season);
    m_requests->get(path, { { QStringLiteral("language"), TMDBMapping::requestLanguage() } }, std::nullopt,
                    [this, seasonKey, done = std::move(done)](const TMDBRequestCore::Answer &answer) {
                        noteError(answer);
                        std::optional<TMDBResponses::SeasonResponse> response;
                        // A transfer or status error, an unreadable body or a null body all give
                        // nothing and are not cached, so the season is asked for again next time.
                        if (answer.error || !TMDBResponses::decodeSeason(answer.body, response) || !response)
                            return done(std::nullopt);
                        const QList<TMDBEpisode> list = TMDBMapping::seasonEpisodes(*response, m_requests->imageBase());
                        // A season that reads is cached even when it has no episodes.
                        m_content.seasons.insert(seasonKey, list);
                        scheduleSave();
                        done(list);
                    });
}

TMDBService::Episodes TMDBService::byNumber(const QList<TMDBEpisode> &episodes)
{
    Episodes map;
    for (const TMDBEpisode &episode : episodes) {
        // When numbers repeat, the first episode with that number is kept.
        if (!map.contains(episode.number))
            map.insert(episode.number, episode);
    }
    return map;
}

// ---- the cache file

void TMDBService::clearCache()
{
    // The signal fires only when there were genres to lose.
    const bool hadGenres = !m_content.itemGenres.isEmpty();
    m_content = TMDBCacheContent();
    if (hadGenres)
        Q_EMIT itemGenresChanged();
    // Queued behind any write under way, so no older copy lands after the removal.
    m_writer.writeLater(m_path, [] { return QByteArray(); });
}

void TMDBService::scheduleSave()
{
    // The actual write waits until the save timer times out two seconds later and save runs.
    m_saveTimer->start(2s);
}

void TMDBService::save()
{
    // Past mostTitles the titles are dropped before the snapshot is taken, so the file written is
    // already without them.
    if (m_content.titles.size() > mostTitles)
        m_content.titles.clear();
    // A copy that shares its data until the main thread changes it; encoding happens elsewhere.
    m_writer.writeLater(m_path, [snapshot = m_content] { return TMDBCacheFile::encode(snapshot); });
}
