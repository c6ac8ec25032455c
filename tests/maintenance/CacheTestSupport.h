#pragma once

#include "ManualTimers.h"
#include "maintenance/CacheManager.h"
#include "sources/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>
#include <QUuid>

#include <memory>

// A data folder of its own, an artwork loader on it, a driven clock and driven timers, and a
// count of the title data clearings (which delete "tmdb-cache.json" at once).
struct CacheFixture
{
    QTemporaryDir dir;
    QDateTime clock = QDateTime(QDate(2026, 3, 5), QTime(10, 0), QTimeZone::utc());
    ManualTimers timers;
    int titleClearings = 0;
    std::unique_ptr<ImageLoader> images;

    CacheFixture() { images = std::make_unique<ImageLoader>(imageFolder()); }
    // The artwork's background deletions end before the folder goes: deleting the same files from two
    // threads at once leaves folders behind.
    ~CacheFixture()
    {
        images.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
    CacheFixture(const CacheFixture &) = delete;
    CacheFixture &operator=(const CacheFixture &) = delete;

    QString folder() const { return dir.path(); }
    QString imageFolder() const { return dir.path() + QStringLiteral("/ImageCache"); }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    std::unique_ptr<CacheManager> manager()
    {
        CacheManager::Options options;
        options.folder = folder();
        options.images = images.get();
        options.now = [this] { return clock; };
        options.timers = timers.factory();
        options.clearTitleData = [this] {
            ++titleClearings;
            QFile::remove(path(QStringLiteral("tmdb-cache.json")));
        };
        // The removal above is done when it returns. The program's own wait would make the shared
        // metadata service (and ask the keyring) on a worker thread, holding the threads that the
        // artwork's background deletion needs.
        options.titleDataSettled = [] {};
        return std::make_unique<CacheManager>(options);
    }

    // A file of that many bytes; big ones are sparse and take no room.
    void writeSized(const QString &name, qint64 size) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.resize(size));
    }

    static QString catalogueName() { return QStringLiteral("cache-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".json"); }

    void writePreferences(const QJsonObject &object) const
    {
        QFile file(path(QStringLiteral("storage-settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(object).toJson());
    }

    QByteArray preferencesBytes() const
    {
        QFile file(path(QStringLiteral("storage-settings.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Puts `count` entries of `size` bytes into the loader's disk cache, through a second cache on
    // the same folder, before the loader first looks at it.
    void fillImages(int count, qint64 size)
    {
        images.reset();
        {
            QNetworkDiskCache filler;
            filler.setCacheDirectory(imageFolder());
            filler.setMaximumCacheSize(qint64(count + 1) * size * 2);
            for (int i = 0; i < count; ++i) {
                QNetworkCacheMetaData meta;
                meta.setUrl(QUrl(QStringLiteral("http://images.test/%1.png").arg(i)));
                meta.setSaveToDisk(true);
                meta.setRawHeaders({ { "Content-Type", "image/png" } });
                QIODevice *device = filler.prepare(meta);
                QVERIFY(device);
                device->write(QByteArray(size, char('a' + i % 26)));
                filler.insert(device);
            }
        }
        images = std::make_unique<ImageLoader>(imageFolder());
    }

    // Runs one maintenance pass to its end.
    static bool maintain(CacheManager &manager)
    {
        QSignalSpy finished(&manager, &CacheManager::maintenanceFinished);
        manager.runMaintenance();
        return finished.wait(10000);
    }

    static bool started(CacheManager &manager)
    {
        QSignalSpy finished(&manager, &CacheManager::maintenanceFinished);
        manager.start();
        return finished.wait(10000);
    }
};
