#pragma once

#include <QtGlobal>

#include <limits>

// Bytes the caches hold on disk, by kind.
struct CacheUsage
{
    // The catalogue cache files, one per playlist.
    qint64 catalog = 0;
    // The artwork disk cache.
    qint64 images = 0;
    // The title metadata file.
    qint64 metadata = 0;

    // Counts are never negative; a sum that would not fit stays at the largest count.
    static qint64 add(qint64 a, qint64 b)
    {
        a = qMax<qint64>(a, 0);
        b = qMax<qint64>(b, 0);
        return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
    }

    qint64 total() const { return add(add(catalog, images), metadata); }

    bool operator==(const CacheUsage &) const = default;
};
