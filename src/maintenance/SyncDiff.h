#pragma once

#include "maintenance/SyncEntry.h"

#include <optional>

// What a sync sends: the changes of a playlist's library since the last snapshot the service
// agreed with.
namespace SyncDiff {

// `last` is nothing at the first sync of an identity: then every entry goes, marks stamped 1
// (older than anything another device did). Otherwise new marks are stamped `now`, removed
// entries go as deletion markers, and a progress entry goes again when its position or its own
// stamp changed. Other changes of a kept entry (a new title, a longer duration) are not sent.
SyncEntries changes(const SyncEntries &current, const std::optional<SyncEntries> &last, qint64 now);

// Entry keys of viewing progress begin with this; they carry their own stamp.
bool isProgressKey(const QString &key);

} // namespace SyncDiff
