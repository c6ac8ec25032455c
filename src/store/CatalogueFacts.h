#pragma once

#include "model/PlaylistContent.h"
#include "store/FoldedGenres.h"

#include <QList>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What the genre filter and the searches need of a catalogue beyond its folded names, worked out
// once per catalogue (off the main thread) instead of on every keystroke or filter change.
struct CatalogueFacts
{
    // For each kind with items: the items' genre texts trimmed and folded, position for position
    // with the kind's items; an item without a genre has an empty text.
    QHash<QString, FoldedGenres> foldedGenres;
    // For each kind with categories: the category names folded, position for position with the
    // kind's categories.
    QHash<QString, QStringList> foldedCategoryNames;
    // For each kind with items: the length of each item's name in characters, position for
    // position; the global search orders hits of equal score by it.
    QHash<QString, QList<int>> nameLengths;
    // The kinds whose list holds some item identifier more than once; the others need no check
    // for duplicates while they are walked.
    QSet<QString> kindsWithDuplicates;

    bool operator==(const CatalogueFacts &) const = default;

    // Pure; runs on any thread.
    static CatalogueFacts of(const PlaylistContent &content);
};
