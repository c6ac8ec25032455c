#pragma once

#include <QList>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Reserves room for `count` elements at once. A long catalogue list fills tens of megabytes a record at a time,
// and every first touch of a 4 KB page costs the system a fault, a fifth of a 200,000-movie decode. When the
// system holds enough free 2 MB blocks to back the whole list, the list is asked to be backed by them: a fault then
// serves 2 MB. Without such blocks the advice would make the system compact memory while the list fills, which
// costs more than it saves, so none is given. The advice changes nothing but speed.
namespace LongListMemory {

// The free 2 MB blocks a listing in the form of /proc/buddyinfo reports, larger free blocks counting for the 2 MB
// blocks they hold. Each line: "Node 0, zone   Normal   3428  51700 ...", the free blocks of order 0, 1, 2…
inline qint64 largePagesIn(const char *listing)
{
    qint64 pages = 0;
    const char *at = listing;
    while (*at) {
        for (int fields = 0; fields < 4 && *at && *at != '\n'; ++at) {
            if (*at == ' ' && at[1] != ' ' && at[1] != '\n')
                ++fields;
        }
        int order = 0;
        while (*at && *at != '\n') {
            char *end = nullptr;
            const long long blocks = std::strtoll(at, &end, 10);
            if (end == at)
                break;
            if (order >= 9 && order < 20 && blocks > 0)
                pages += qint64(blocks) << (order - 9);
            ++order;
            at = end;
            while (*at == ' ')
                ++at;
        }
        while (*at && *at != '\n')
            ++at;
        if (*at)
            ++at;
    }
    return pages;
}

// The free 2 MB blocks the system reports now; 0 when it does not say.
inline qint64 freeLargePages()
{
    std::FILE *file = std::fopen("/proc/buddyinfo", "re");
    if (!file)
        return 0;
    char listing[4096];
    const size_t size = std::fread(listing, 1, sizeof listing - 1, file);
    std::fclose(file);
    listing[size] = 0;
    return largePagesIn(listing);
}

} // namespace LongListMemory

template <typename T> void reserveLongList(QList<T> &list, qsizetype count)
{
    list.reserve(count);
    constexpr qsizetype largePage = qsizetype(2) << 20;
    const qsizetype bytes = qsizetype(sizeof(T)) * list.capacity();
    if (bytes < 4 * largePage || LongListMemory::freeLargePages() < bytes / largePage + 1)
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<uintptr_t>(list.data()) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(list.data()) + uintptr_t(bytes)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}
