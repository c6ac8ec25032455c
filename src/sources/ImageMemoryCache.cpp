/*
 * Keeps decoded images in a list ordered from most to least recently used, with a hash from
 * address to list node. Look-ups, moves and removals therefore need no scan, and every public
 * method holds the one mutex for its whole body.
 */
#include "sources/ImageMemoryCache.h"

#include <QMutexLocker>

ImageMemoryCache::ImageMemoryCache(int maxCount, qint64 maxCost)
    : m_maxCount(maxCount)
    , m_maxCost(maxCost)
{ }

QImage ImageMemoryCache::find(const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_index.constFind(url);
    if (found == m_index.constEnd())
        return {};
    // Splicing relinks the node to the front without copying it, so the iterator kept in m_index
    // stays valid.
    m_entries.splice(m_entries.begin(), m_entries, found.value());
    return m_entries.front().image;
}

bool ImageMemoryCache::contains(const QUrl &url) const
{
    QMutexLocker lock(&m_mutex);
    return m_index.contains(url);
}

void ImageMemoryCache::insert(const QUrl &url, const QImage &image, qint64 cost)
{
    QMutexLocker lock(&m_mutex);
    // The old entry goes first, so a null or oversized image leaves the address uncached instead
    // of stale.
    if (const auto found = m_index.constFind(url); found != m_index.constEnd()) {
        m_totalCost -= found.value()->cost;
        m_entries.erase(found.value());
        m_index.remove(url);
    }
    if (image.isNull() || cost > m_maxCost)
        return;
    m_entries.push_front({ url, image, cost });
    m_index.insert(url, m_entries.begin());
    m_totalCost += cost;
    evictLocked();
}

void ImageMemoryCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_index.clear();
    m_totalCost = 0;
}

int ImageMemoryCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_index.size());
}

qint64 ImageMemoryCache::totalCost() const
{
    QMutexLocker lock(&m_mutex);
    return m_totalCost;
}

void ImageMemoryCache::evictLocked()
{
    // Drops entries from the least recently used end until both the count and the total cost are
    // within their limits.
    while (!m_entries.empty() && (int(m_entries.size()) > m_maxCount || m_totalCost > m_maxCost)) {
        const Entry &oldest = m_entries.back();
        m_totalCost -= oldest.cost;
        m_index.remove(oldest.url);
        m_entries.pop_back();
    }
}
