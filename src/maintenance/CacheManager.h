#pragma once

#include "foundation/StoreTimer.h"
#include "maintenance/CachePreferences.h"
#include "maintenance/CacheUsage.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ImageLoader;

// Keeps what the program caches within the size the user chose: cleans the artwork and the title
// data on the user's schedule, trims the artwork disk cache to what the catalogue and the title
// data leave of the limit, and measures what each kind holds. One per process, on the main thread.
// Downloads are never touched.
//
// Files are measured off the main thread. The artwork disk cache is not safe to share between
// threads: it is sized, measured and cleared only through the image loader, on the loader's thread
// (the main thread).
class CacheManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int maintenanceIntervalSeconds = 1800;
    // What the artwork may always use, whatever the catalogue and the title data take.
    static constexpr qint64 imageFloorBytes = 20'000'000;

    using Clock = std::function<QDateTime()>;

    struct Options
    {
        // The data folder; empty: the application's.
        QString folder;
        // The artwork loader; null: the application's.
        ImageLoader *images = nullptr;
        // The time now; empty: the system clock.
        Clock now;
        // The maintenance loop's timer; empty: real timers.
        StoreTimerFactory timers;
        // Forgets the title data in memory and on disk; empty: the stream resolver's memory and
        // the metadata service's cache.
        std::function<void()> clearTitleData;
        // Waits, off the main thread, until a clearing of the title data has reached the disk, so
        // that the next measuring sees it; empty: waits for the metadata service's writes.
        std::function<void()> titleDataSettled;
    };

    // Byte totals of the data folder's files.
    struct FileTotals
    {
        qint64 catalog = 0;
        qint64 metadata = 0;

        bool operator==(const FileTotals &) const = default;
    };

    // The one manager, created on first use (the store's start-up); it lives until the
    // application object goes.
    static CacheManager &shared();

    // Reads "storage-settings.json"; a missing or unreadable file gives the defaults, written back
    // at once.
    explicit CacheManager(QObject *parent = nullptr);
    explicit CacheManager(Options options, QObject *parent = nullptr);
    ~CacheManager() override;

    const CacheUsage &usage() const { return m_usage; }
    const CachePreferences &preferences() const { return m_preferences; }
    // A different value is saved at once and re-sizes the artwork disk cache; an equal one does
    // nothing.
    void setPreferences(const CachePreferences &preferences);
    void setLimitMB(qint64 limitMB);
    void setInterval(CacheInterval interval);

    // Runs maintenance once and then every half hour. Only the first call does anything.
    void start();
    bool isStarted() const { return m_loop != nullptr; }

    // Cleans when due, then measures and trims.
    void runMaintenance();
    // Measures again in the background and publishes the usage.
    void refresh();
    // The artwork and the title data were cleaned now.
    void noteCleaned();
    // Empties the artwork caches (memory, failed addresses, disk), then measures.
    void purgeImages();

    // The artwork caches emptied, nothing measured (for clearing by hand).
    void clearImages();
    // The title data forgotten, nothing measured (for clearing by hand).
    void clearTitleData();

    // The next automatic cleaning; none for `never`.
    std::optional<QDateTime> nextCleaning() const;
    // What the artwork disk cache may hold: the limit less the catalogue and the title data, and
    // never less than imageFloorBytes.
    qint64 imageBudget() const;
    QDateTime now() const;
    QString folder() const { return m_folder; }
    QString preferencesPath() const;

    // The catalogue cache files ("cache-" + a playlist's identifier + ".json") and the title data
    // file ("tmdb-cache.json") at the top of the folder. Any thread; an unlistable folder or an
    // unreadable size counts as nothing.
    static FileTotals measureFiles(const QString &folder);

Q_SIGNALS:
    void usageChanged();
    void preferencesChanged();
    // A measuring was published (after every refresh and every maintenance pass), changed or not.
    void measured();
    // The last step of a maintenance pass is done.
    void maintenanceFinished();

private:
    // The future gives the artwork's disk usage once it is trimmed to the budget.
    QFuture<qint64> applyImageBudget();
    // Measures off the main thread; `done` runs on the main thread with the figures and the
    // measuring's number.
    void measure(std::function<void(const FileTotals &, quint64)> done);
    // Publishes the usage unless a measuring started later was published already.
    void publish(const FileTotals &totals, quint64 number);
    void setUsage(const CacheUsage &usage);
    ImageLoader &images() const;

    QString m_folder;
    QPointer<ImageLoader> m_images;
    Clock m_now;
    StoreTimerFactory m_timers;
    std::function<void()> m_clearTitleData;
    std::function<void()> m_titleDataSettled;
    // Set by the first clearing of the title data: measurings wait for it to settle from then on.
    bool m_titleDataCleared = false;

    CacheUsage m_usage;
    CachePreferences m_preferences;
    std::unique_ptr<StoreTimer> m_loop;
    quint64 m_measuringsStarted = 0;
    quint64 m_measuringPublished = 0;
};
