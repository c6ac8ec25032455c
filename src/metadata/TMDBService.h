#pragma once

#include "foundation/LatestWinsWriter.h"
#include "foundation/StoreTimer.h"
#include "metadata/TMDBCacheFile.h"
#include "metadata/TMDBRecords.h"
#include "metadata/TMDBRequests.h"
#include "metadata/TitleKey.h"
#include "model/MediaItem.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Title metadata from The Movie Database: one per process, on the main thread. Lookups never fail
// towards their callers: they give no title or an empty map. What is found, and what TMDB does
// not know, is kept in memory and in "tmdb-cache.json" in the data folder.
class TMDBService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY hasKeyChanged)
public:
    using CleanTitle = TitleKey::CleanTitle;
    using Query = TitleKey::Query;
    using Episodes = QMap<qint64, TMDBEpisode>;

    // The keyring account of the user's TMDB key.
    static constexpr const char *keyAccount = "tmdb-api-key";

    struct Options
    {
        // The data folder; empty: the application's.
        QString folder;
        // The 2 s save delay; empty: real timers.
        StoreTimerFactory timers;
        // Writes the file (atomically, owner-only); empty bytes remove it. Empty: the real one.
        LatestWinsWriter::Sink sink;
    };

    struct KeyOutcome
    {
        bool saved = false;
        // What to tell the user, in the language in force.
        QString message;
    };

    // The one service, created on first use; it lives until the application object goes.
    static TMDBService &shared();

    // Reads the key from the keyring and the cache file from the data folder.
    explicit TMDBService(Options options = {}, QObject *parent = nullptr);
    // Writes a save still waiting for its delay, and waits for the writes under way.
    ~TMDBService() override;

    // Catalogue item identifier -> genre names of the title matched to it. Read on the main thread.
    const QHash<QString, QStringList> &itemGenres() const { return m_content.itemGenres; }

    // Whether a key is set. Lookups answer nothing while it is false.
    bool hasKey() const { return m_hasKey; }
    // Tries the key with one request and keeps it in the keyring when TMDB accepts it.
    QFuture<KeyOutcome> setKey(const QString &text);
    void removeKey();

    // The title of a movie or series entry, from memory or from a search.
    QFuture<std::optional<TMDBTitle>> basic(const MediaItem &item);
    // The complete title (details, cast, directors, trailers); records the entry's genres.
    QFuture<std::optional<TMDBTitle>> full(const MediaItem &item);
    // The title already in memory; never asks the network.
    std::optional<TMDBTitle> cached(const MediaItem &item) const;
    // The episodes of one season by number, from memory or from a season request.
    QFuture<Episodes> episodes(qint64 tvID, qint64 season);
    // Forgets every title, miss, season and genre and removes the file.
    void clearCache();

    static CleanTitle clean(const QString &title) { return TitleKey::clean(title); }
    static Episodes byNumber(const QList<TMDBEpisode> &episodes);

    // Tests: the request core (bases, gate) and the file being written.
    TMDBRequestCore &requests() { return *m_requests; }
    QString cacheFilePath() const { return m_path; }
    int titleCount() const { return int(m_content.titles.size()); }
    // Blocks until the background writes asked so far are done.
    void waitForWrites() { m_writer.waitForDone(); }

Q_SIGNALS:
    void itemGenresChanged();
    void hasKeyChanged();

private:
    using TitleCallback = std::function<void(const std::optional<TMDBTitle> &)>;
    using SeasonCallback = std::function<void(const std::optional<QList<TMDBEpisode>> &)>;

    void basicLookup(const Query &query, TitleCallback done);
    void fullLookup(const Query &query, TitleCallback done);
    void search(const Query &query, bool withYear, std::function<void(std::optional<TMDBTitle>, bool failed)> done);
    void seasonRequest(qint64 tvID, qint64 season, const QString &seasonKey, SeasonCallback done);
    void recordGenres(const QString &itemID, const std::optional<TMDBTitle> &title);
    // A 401 while the stored key was in use: the key was withdrawn.
    void noteError(const TMDBRequestCore::Answer &answer);
    void setHasKey(bool hasKey);
    void scheduleSave();
    void save();
    void load();

    TMDBRequestCore *m_requests;
    QString m_path;
    TMDBCacheContent m_content;
    QHash<QString, QList<TitleCallback>> m_pendingBasic;
    QHash<QString, QList<TitleCallback>> m_pendingFull;
    QHash<QString, QList<SeasonCallback>> m_pendingSeason;
    std::unique_ptr<StoreTimer> m_saveTimer;
    LatestWinsWriter m_writer;
    bool m_hasKey = false;
};
