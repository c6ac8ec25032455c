#pragma once

#include "foundation/AppPaths.h"
#include "store/AppStore.h"
#include "ManualTimers.h"
#include "foundation/StoreTimer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

#include <memory>
#include <vector>

// The store's private members that tests reach before the operations that use them exist.
class AppStoreTestAccess
{
public:
    static void storeContent(AppStore &store, const QUuid &id, PlaylistContent content) { store.storeContent(id, std::move(content)); }
    static void setFavorites(AppStore &store, QSet<QString> favorites)
    {
        store.m_favorites = std::move(favorites);
        store.saveFavorites();
    }
    static void setWatchLater(AppStore &store, QStringList keys)
    {
        store.m_watchLater = std::move(keys);
        store.saveWatchLater();
    }
    static void setPlaylists(AppStore &store, QList<Playlist> playlists)
    {
        store.m_playlists = std::move(playlists);
        store.savePlaylists();
    }
    static void forgetCatalogue(AppStore &store, const QUuid &id) { store.forgetCatalogue(id); }
    static void setRecents(AppStore &store, QList<RecentEntry> recents)
    {
        store.m_recents = std::move(recents);
        Q_EMIT store.recentsChanged();
    }
    // What a load leaves behind for a playlist, set directly for screens' tests.
    static void setParseWarnings(AppStore &store, const QUuid &id, const QStringList &warnings)
    {
        store.m_parseWarnings.insert(id, warnings);
        Q_EMIT store.parseWarningsChanged();
    }
    static void setAccountInfo(AppStore &store, const QUuid &id, const XtreamAccountInfo &info)
    {
        store.m_accountInfo.insert(id, info);
        Q_EMIT store.accountInfoChanged();
    }
    static void setDetectedFormat(AppStore &store, const QUuid &id, PlaylistFormat format)
    {
        store.m_detectedFormats.insert(id, format);
        Q_EMIT store.detectedFormatsChanged();
    }
    static void setLoading(AppStore &store, const QUuid &id, bool loading)
    {
        if (loading)
            store.m_loadingPlaylistIDs.insert(id);
        else
            store.m_loadingPlaylistIDs.remove(id);
        Q_EMIT store.loadingPlaylistIDsChanged();
    }
    static bool needsRefresh(const AppStore &store, const PlaylistContent &content) { return store.needsRefresh(content); }
    // Work the store holds back until the window's next frame.
    static qsizetype waitingForFrame(const AppStore &store) { return store.m_afterNextFrame.size(); }
};

// Runs the event loop (and so a local test server) until the future finishes; nothing when it
// does not finish in time.
template <typename T> std::optional<T> waitFor(QFuture<T> future, int timeoutMs = 10000)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    if (!future.isFinished() || future.isCanceled() || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

// Holds every worker of the global thread pool until it goes out of scope, so that work handed
// to the pool visibly waits.
class HeldThreadPool
{
public:
    HeldThreadPool()
        : m_workers(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_workers; ++i) {
            QThreadPool::globalInstance()->start([this] {
                m_running.release();
                m_release.acquire();
            });
        }
        // Queued work with a higher priority would overtake workers that have not started yet.
        m_running.acquire(m_workers);
    }
    ~HeldThreadPool() { release(); }

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_release.release(m_workers);
    }

private:
    int m_workers;
    QSemaphore m_running;
    QSemaphore m_release;
    bool m_released = false;
};

namespace StoreTest {

// Empties the data folder between cases (the folder itself is fixed for the process).
inline void clearDataFolder()
{
    QDir folder(AppPaths::folder());
    folder.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : folder.entryInfoList()) {
        if (entry.isDir())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

inline void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(AppPaths::file(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readFile(const QString &name)
{
    QFile file(AppPaths::file(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QJsonValue readJson(const QString &name)
{
    const QJsonDocument document = QJsonDocument::fromJson(readFile(name));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The files in the data folder whose names begin with `prefix`.
inline QStringList filesStartingWith(const QString &prefix)
{
    return QDir(AppPaths::folder()).entryList({ prefix + QLatin1Char('*') }, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

inline Playlist panelPlaylist(const QString &name)
{
    Playlist playlist;
    playlist.name = name;
    playlist.kind = PlaylistKind::xtream;
    // Nothing listens there: a load started by the store fails at once.
    playlist.serverURL = QStringLiteral("http://127.0.0.1:9");
    playlist.username = QStringLiteral("usuario");
    return playlist;
}

inline MediaItem item(MediaKind kind, const QString &number, const QString &name, const QString &category = QString())
{
    MediaItem entry;
    entry.id = mediaKindRaw(kind) + QLatin1Char('-') + number;
    entry.streamID = number;
    entry.name = name;
    entry.kind = kind;
    if (!category.isEmpty())
        entry.group.set(&MediaGroup::categoryID, category);
    return entry;
}

inline PlaylistContent catalogue(const QList<MediaItem> &items, const QDateTime &updatedAt = QDateTime::currentDateTimeUtc())
{
    PlaylistContent content;
    for (MediaKind kind : allMediaKinds()) {
        content.itemsByKind.insert(mediaKindRaw(kind), {});
        content.categoriesByKind.insert(mediaKindRaw(kind), {});
    }
    for (const MediaItem &entry : items)
        content.itemsByKind[mediaKindRaw(entry.kind)].append(entry);
    content.rebuildCounts();
    content.updatedAt = QDateTime::fromSecsSinceEpoch(updatedAt.toSecsSinceEpoch(), QTimeZone::utc());
    return content;
}

} // namespace StoreTest
