#include "store/GlobalSearch.h"

#include "foundation/SearchText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

QString GlobalSearchHit::id() const
{
    return mediaKindRaw(item.kind) + QLatin1Char('|') + item.id;
}

namespace GlobalSearch {

int visibleLength(const QString &name)
{
    // Below U+0300 every unit is a character of its own: no combining marks, no surrogates.
    const bool plain = std::all_of(name.cbegin(), name.cend(), [](QChar ch) { return ch.unicode() < 0x300; });
    if (plain)
        return int(name.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QList<GlobalSearchHit> searchKind(const Source &source, const QString &queryKey, int limit, const QSet<QString> *blocked, int *total)
{
    const QStringList words = queryKey.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString laterWord = QLatin1Char(' ') + queryKey;
    const QList<MediaItem> &items = source.items;

    // Positions and scores first: only the hits that are kept are copied out.
    struct Candidate
    {
        qsizetype position;
        int score;
        int length;

        // The position breaks every tie, so this order is the stable one.
        bool operator<(const Candidate &other) const
        {
            if (score != other.score)
                return score < other.score;
            if (length != other.length)
                return length < other.length;
            return position < other.position;
        }
    };
    QList<Candidate> candidates;
    QSet<QString> seen;

    for (qsizetype i = 0; i < items.size(); ++i) {
        const MediaItem &item = items.at(i);
        const QString name = i < source.foldedNames.size() ? source.foldedNames.at(i) : SearchText::fold(item.name);
        const bool hasEveryWord = std::all_of(words.cbegin(), words.cend(), [&name](const QString &word) { return name.contains(word); });
        if (!hasEveryWord)
            continue;
        if (blocked && blocked->contains(item.id))
            continue;
        if (!source.uniqueIDs) {
            const qsizetype before = seen.size();
            seen.insert(item.id);
            if (seen.size() == before)
                continue;
        }
        const int score = name.startsWith(queryKey) ? 0 : name.contains(laterWord) ? 1 : 2;
        const int length = i < source.nameLengths.size() ? source.nameLengths.at(i) : visibleLength(item.name);
        candidates.append({ i, score, length });
    }

    const qsizetype kept = std::clamp<qsizetype>(limit, 0, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + kept, candidates.end());
    if (total)
        *total = int(candidates.size());
    QList<GlobalSearchHit> hits;
    hits.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        hits.append({ items.at(candidates.at(i).position), candidates.at(i).score });
    return hits;
}

} // namespace GlobalSearch
