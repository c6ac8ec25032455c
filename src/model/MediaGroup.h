#pragma once

#include "model/CompactOptional.h"
#include "model/SharedRecord.h"

#include <QHash>

// Where a catalogue entry belongs: its category, the title of the list group it came from, and the container
// its address names. Thousands of entries of a catalogue say the same three things, so they share them.
struct MediaGroup
{
    OptionalText categoryID;
    OptionalText groupTitle;
    OptionalText containerExtension;

    bool operator==(const MediaGroup &) const = default;

    // True when no field holds a value.
    bool isEmpty() const noexcept { return !categoryID && !groupTitle && !containerExtension; }
};

size_t qHash(const MediaGroup &group, size_t seed = 0);

// An entry's group, in one block that every entry of the same group shares (through MediaGroupPool); an entry
// without any of the three holds no block.
using SharedMediaGroup = SharedRecord<MediaGroup>;

// Hands out one block per distinct group among the entries of one read: a million entries in two dozen
// groups hold two dozen blocks.
class MediaGroupPool
{
public:
    SharedMediaGroup shared(MediaGroup group);
    // The number of distinct groups handed out.
    qsizetype size() const { return m_blocks.size(); }

private:
    QHash<MediaGroup, SharedMediaGroup> m_blocks;
    // Entries of a group tend to come one after another.
    SharedMediaGroup m_last;
};
