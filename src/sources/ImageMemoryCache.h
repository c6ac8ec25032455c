#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QUrl>

#include <list>

// Decoded images by address, bounded both by count and by total cost; the least recently
// used image goes first. Safe to use from any thread: views look images up from the QML
// image thread while the loader fills the cache on its own thread.
class ImageMemoryCache
{
public:
    ImageMemoryCache(int maxCount, qint64 maxCost);

    // The image, or a null image when none is held. A hit counts as a use.
    QImage find(const QUrl &url);
    bool contains(const QUrl &url) const;
    // An image whose cost alone exceeds the limit is not kept.
    void insert(const QUrl &url, const QImage &image, qint64 cost);
    void clear();

    int count() const;
    qint64 totalCost() const;

private:
    struct Entry
    {
        QUrl url;
        QImage image;
        qint64 cost = 0;
    };
    void evictLocked();

    const int m_maxCount;
    const qint64 m_maxCost;
    mutable QMutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
    QHash<QUrl, std::list<Entry>::iterator> m_index;
    qint64 m_totalCost = 0;
};
