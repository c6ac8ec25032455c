/*
 * Gives the download engine tests a controllable world to run a DownloadManager in. EngineFixture
 * owns a temporary data folder and builds an engine over it. It wires that engine to a
 * ManualClock, a FakeLink and a fresh FakeStarter; the clock and link are kept across restarts, so
 * a second engine sees the same scripted store and time. When the engine asks FakeStarter to begin
 * a record, it reads that record back from the engine and attaches a FakeTransfer, so tests can
 * later count how each transfer was stopped. The record and request builders key every item under
 * the one test playlist ID, so recordID(itemID) gives the same key as a built record's id or a
 * built request's itemKey.
 */
#pragma once

// Fakes for the downloads engine's tests: a clock the test moves, a store link with a scripted
// playlist and catalogue, a transfer starter that records what it was asked to start, and live
// transfers that record how they were stopped.

#include "downloads/DownloadManager.h"
#include "downloads/DownloadTexts.h"
#include "model/LibraryKey.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>
#include <QTemporaryDir>
#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>

class ManualClock
{
public:
    // Starts on the same day and hour that makeRecord stamps records with, so makeRecord with
    // minute 0 matches the clock's starting instant.
    QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    DownloadManager::Clock function()
    {
        // The lambda captures this, so the engine sees every later advance(). The clock must
        // outlive any engine holding the function; EngineFixture declares clock before m_engine,
        // so members are destroyed in reverse order and the engine goes first.
        return [this] { return now; };
    }
    void advance(int seconds) { now = now.addSecs(seconds); }
};

class FakeTransfer final : public DownloadTransfer
{
public:
    explicit FakeTransfer(QString description)
        : m_description(std::move(description))
    { }
    QString description() const override { return m_description; }
    void cancel() override { ++cancels; }
    // Counts into the same cancels as cancel(), so a test tells the two stop paths apart only by
    // whether resumeDataHandler is set.
    void cancelProducingResumeData(std::function<void(const QByteArray &)> done) override
    {
        ++cancels;
        // The handler is stored, not called, so the test decides when the engine receives resume
        // bytes and what they are.
        resumeDataHandler = std::move(done);
    }

    int cancels = 0;
    std::function<void(const QByteArray &)> resumeDataHandler;

private:
    QString m_description;
};

// Records every start; hands each started record a live transfer when asked to.
class FakeStarter final : public TransferStarter
{
public:
    void begin(DownloadManager &engine, const QString &recordID) override
    {
        // Every call is appended in order, repeats included, even when attaches is false.
        begun.append(recordID);
        if (attaches) {
            // Reads the record back from the engine and dereferences it, so begin relies on the
            // engine already holding recordID when it calls.
            const std::optional<DownloadRecord> record = engine.record(recordID);
            auto transfer = std::make_shared<FakeTransfer>(DownloadManager::transferDescription(*record));
            // insert replaces an earlier transfer for the same record, so transfers holds only the
            // latest one per record ID.
            transfers.insert(recordID, transfer);
            engine.attachTransfer(recordID, transfer);
        }
    }

    // Set to false to leave started records with no live transfer attached.
    bool attaches = true;
    QStringList begun;
    QHash<QString, std::shared_ptr<FakeTransfer>> transfers;
};

// A store with one panel playlist: its catalogue, the seasons of its series (given at once, held
// until the test releases them, or failing) and the episode requests the store would build.
class FakeLink final : public DownloadStoreLink
{
public:
    using SeasonsResult = XtreamResult<QList<Season>>;

    QString userAgent() const override { return QStringLiteral("Agente/1.0"); }
    // Linear search over playlists; an unknown ID gives nullopt.
    std::optional<Playlist> playlist(const QUuid &id) const override
    {
        for (const Playlist &playlist : playlists) {
            if (playlist.id == id)
                return playlist;
        }
        return std::nullopt;
    }
    // QHash::value gives an empty string for a playlist with no stored password.
    QString password(const Playlist &playlist) override { return passwords.value(playlist.id); }
    std::optional<QUuid> selectedPlaylistID() const override { return selected; }
    std::optional<MediaItem> catalogItem(const QUuid &playlistID, const QString &id) const override
    {
        // Only the selected playlist has a catalogue: any other playlist ID, or no selection at
        // all, finds nothing.
        if (selected != playlistID || !catalogue.contains(id))
            return std::nullopt;
        return catalogue.value(id);
    }
    std::optional<MediaItem> currentSeriesItem(const QString &seriesID) const override
    {
        const auto found = catalogue.constFind(seriesID);
        // Unlike catalogItem, any selection will do here, but the item found must be a series.
        if (!selected || found == catalogue.cend() || found->kind != MediaKind::series)
            return std::nullopt;
        return *found;
    }
    QFuture<SeasonsResult> loadSeasons(const MediaItem &) override
    {
        // The load is counted and onLoad runs before the hold check, so a hook can change
        // holdSeasons or failSeasons and affect this very load.
        ++seasonLoads;
        // Shared so the promise can stay alive in held after this call returns.
        auto promise = std::make_shared<QPromise<SeasonsResult>>();
        promise->start();
        QFuture<SeasonsResult> future = promise->future();
        if (onLoad)
            onLoad();
        if (holdSeasons) {
            held.append(promise);
            return future;
        }
        // Answered before returning, so the engine receives a future that is already finished.
        answer(*promise);
        return future;
    }
    void answer(QPromise<SeasonsResult> &promise) const
    {
        // failSeasons is read when answering, not when loading, so a held load answers with
        // whatever failSeasons is at release time.
        if (failSeasons)
            promise.addResult(SeasonsResult(XtreamError::badServerURL()));
        else
            promise.addResult(SeasonsResult(seasons));
        promise.finish();
    }
    void releaseSeasons()
    {
        // Answers held loads in the order they were made, then forgets them.
        for (const auto &promise : std::as_const(held))
            answer(*promise);
        held.clear();
    }
    std::optional<PlaybackRequest> streamRequest(const Episode &episode, const MediaItem &series) override
    {
        if (!selected)
            return std::nullopt;
        PlaybackRequest request;
        // The file path is built from the episode ID, unlike episodeRequest, which builds it from
        // the season and episode numbers.
        request.url = QUrl(QStringLiteral("http://panel.example:8080/series/ana/secreta/%1.mp4").arg(episode.episodeID));
        request.title = series.name + QStringLiteral(" · T%1E%2").arg(episode.seasonNumber).arg(episode.episodeNumber);
        request.subtitle = episode.title;
        request.isLive = false;
        // Present after the check above.
        request.playlistID = *selected;
        request.itemID = QStringLiteral("episode-") + episode.episodeID;
        request.kind = MediaKind::series;
        request.seriesItemID = series.id;
        request.seasonNumber = episode.seasonNumber;
        request.episodeNumber = episode.episodeNumber;
        return request;
    }

    QList<Playlist> playlists;
    QHash<QUuid, QString> passwords;
    std::optional<QUuid> selected;
    QHash<QString, MediaItem> catalogue;
    QList<Season> seasons;
    bool failSeasons = false;
    bool holdSeasons = false;
    int seasonLoads = 0;
    std::function<void()> onLoad;
    QList<std::shared_ptr<QPromise<SeasonsResult>>> held;
};

inline const QUuid &testPlaylistID()
{
    // Parsed once, on the first call; every helper below keys its items under this playlist.
    static const QUuid id = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"));
    return id;
}

inline PlaybackRequest movieRequest(const QString &itemID, const QString &title = QStringLiteral("Película"),
    const QString &address = QStringLiteral("http://panel.example:8080/movie/ana/secreta/42.mkv"))
{
    PlaybackRequest request;
    request.url = QUrl(address);
    request.title = title;
    request.isLive = false;
    request.playlistID = testPlaylistID();
    request.itemID = itemID;
    // Same key as recordID(itemID), so a test can look the record up by its item ID.
    request.itemKey = LibraryKey::make(testPlaylistID(), itemID);
    request.kind = MediaKind::movie;
    return request;
}

inline PlaybackRequest episodeRequest(const QString &seriesName, qint64 season, qint64 episode)
{
    // For season 1, episode 2 the item ID is episode-102, with the episode padded to two digits.
    // The title ends T1E2 and the file path ends 12.mp4, both unpadded.
    PlaybackRequest request = movieRequest(QStringLiteral("episode-%1%2").arg(season).arg(episode, 2, 10, QLatin1Char('0')),
        seriesName + QStringLiteral(" · T%1E%2").arg(season).arg(episode),
        QStringLiteral("http://panel.example:8080/series/ana/secreta/%1%2.mp4").arg(season).arg(episode));
    request.kind = MediaKind::series;
    // Every series gets the same seriesItemID, whatever seriesName is.
    request.seriesItemID = QStringLiteral("series-7");
    request.seasonNumber = season;
    request.episodeNumber = episode;
    return request;
}

inline QString recordID(const QString &itemID)
{
    return LibraryKey::make(testPlaylistID(), itemID);
}

// A record as the engine would have made it for a movie of the test playlist, added `minute`
// minutes after ten.
inline DownloadRecord makeRecord(const QString &itemID, DownloadRecord::State state, int minute = 0)
{
    DownloadRecord record;
    record.id = recordID(itemID);
    record.playlistID = testPlaylistID();
    record.itemID = itemID;
    record.kind = MediaKind::movie;
    record.title = itemID;
    record.remoteURL = QUrl(QStringLiteral("http://panel.example:8080/movie/-/-/%1.mp4").arg(itemID));
    // Derived from the record ID with an mp4 extension; putMedia and mediaExists read the name
    // back from the engine's copy of the record.
    record.fileName = DownloadTexts::fileName(record.id, QStringLiteral("mp4"));
    record.state = state;
    // minute must lie in 0..59, because QTime(10, 60) is invalid.
    record.addedAt = QDateTime(QDate(2026, 3, 5), QTime(10, minute), Qt::UTC);
    return record;
}

inline DownloadRecord makeEpisode(const QString &series, qint64 season, qint64 episode, DownloadRecord::State state, int minute = 0)
{
    // For series "Marea", season 1, episode 2, the item ID is episode-Marea-1-2, the title is
    // "Marea · T1E2" and seriesItemID is series-Marea.
    DownloadRecord record = makeRecord(QStringLiteral("episode-%1-%2-%3").arg(series).arg(season).arg(episode), state, minute);
    record.kind = MediaKind::series;
    record.title = series + QStringLiteral(" · T%1E%2").arg(season).arg(episode);
    record.seriesName = series;
    record.seriesItemID = QStringLiteral("series-") + series;
    record.seasonNumber = season;
    record.episodeNumber = episode;
    return record;
}

// One engine on its own temporary data folder; restart() builds a second one on the same folder.
class EngineFixture
{
public:
    EngineFixture() { start(); }

    DownloadManager &engine() { return *m_engine; }
    QString dataFolder() const { return m_folder.path(); }
    QString downloads() const { return m_folder.path() + QStringLiteral("/Downloads"); }

    void start()
    {
        // The old engine is destroyed before the new one is built, so whatever it writes as it
        // goes is on disk before the new one reads the folder. A fresh starter means begun and
        // transfers count only the new engine's starts.
        m_engine.reset();
        starter = std::make_shared<FakeStarter>();
        m_engine = std::make_unique<DownloadManager>(m_folder.path(), clock.function(), link, starter);
    }
    // A new process: a second engine reads the files, then pairs them with the surviving transfers.
    void restart(const QList<std::shared_ptr<DownloadTransfer>> &live = {})
    {
        // Unlike start() and seed(), this reconciles; the tests expect queued records to be begun
        // only after that reconciliation.
        start();
        m_engine->reconcile(live);
    }

    // Writes "downloads.json" with these records and starts a new engine on it (not reconciled).
    void seed(const QList<DownloadRecord> &records)
    {
        QJsonArray array;
        for (const DownloadRecord &record : records)
            array.append(record.toJson());
        writeFile(QStringLiteral("downloads.json"), QJsonDocument(array).toJson());
        // Started after the write so the new engine reads the seeded list.
        start();
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(m_folder.path() + QLatin1Char('/') + name);
        // A failed QVERIFY returns only from this helper, so the calling test carries on after it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        // Flushes first so writes the engine has put off reach disk before reading. A missing file
        // reads as an empty array.
        m_engine->flush();
        QFile file(m_folder.path() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes the media file of a record, as a finished transfer would.
    void putMedia(const QString &id) const
    {
        // Needs the engine to hold the record, since the file name comes from it.
        const std::optional<DownloadRecord> record = m_engine->record(id);
        QVERIFY(record.has_value());
        QFile file(downloads() + QLatin1Char('/') + record->fileName);
        // QFile::open does not create folders, so the Downloads folder must already exist.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("media");
    }
    bool mediaExists(const QString &id) const
    {
        const std::optional<DownloadRecord> record = m_engine->record(id);
        // False both for an unknown record and for a record whose file is absent.
        return record && QFile::exists(downloads() + QLatin1Char('/') + record->fileName);
    }

    ManualClock clock;
    std::shared_ptr<FakeLink> link = std::make_shared<FakeLink>();
    std::shared_ptr<FakeStarter> starter;

private:
    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_folder;
    std::unique_ptr<DownloadManager> m_engine;
};
