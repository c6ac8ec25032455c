/*
 * Computes what a sync sends by comparing the playlist's current entries with the last snapshot
 * the service agreed with.
 */
#include "maintenance/SyncDiff.h"

namespace SyncDiff {

bool isProgressKey(const QString &key)
{
    return key.startsWith(QLatin1String("prog:"));
}

SyncEntries changes(const SyncEntries &current, const std::optional<SyncEntries> &last, qint64 now)
{
    SyncEntries changed;
    if (!last) {
        // First sync: every entry goes; marks get stamp 1 so that any stamp another device set
        // wins, while progress keeps its own stamp.
        for (auto entry = current.cbegin(); entry != current.cend(); ++entry) {
            SyncEntry sent = entry.value();
            if (!isProgressKey(entry.key()))
                sent.t = 1;
            // Keys come in ascending order, so inserting at the end keeps the map's order without
            // a search.
            changed.insert(changed.cend(), entry.key(), sent);
        }
        return changed;
    }

    for (auto entry = current.cbegin(); entry != current.cend(); ++entry) {
        const bool progress = isProgressKey(entry.key());
        const auto before = last->constFind(entry.key());
        if (before == last->cend()) {
            SyncEntry sent = entry.value();
            if (!progress)
                sent.t = now;
            changed.insert(entry.key(), sent);
        } else if (progress && (entry.value().pos != before.value().pos || entry.value().t != before.value().t)) {
            changed.insert(entry.key(), entry.value());
        }
    }
    for (auto before = last->cbegin(); before != last->cend(); ++before) {
        if (!current.contains(before.key())) {
            SyncEntry removed;
            // A deletion marker carries only the stamp and d = 1; every other field stays absent.
            removed.t = now;
            removed.d = 1;
            changed.insert(before.key(), removed);
        }
    }
    return changed;
}

} // namespace SyncDiff
