/*
 * Finds the items of one kind whose folded name holds every word of a query, and measures names in
 * user-visible characters for the tie-break. The prepared buffer is scanned once for the longest
 * word, each of its hits is checked for the other words and scored, and items past the prepared
 * names are folded one by one. Every match passes the same test for blocked and repeated
 * identifiers. Only positions, scores and lengths are gathered; the kept ones are partially sorted
 * before their items are copied.
 */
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
    // An empty name gives 0 here. Otherwise each grapheme boundary after the start closes one
    // character: "e" followed by U+0301 is two units and counts as 1.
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
    // Finds a later word that begins with the query: for "star", "starship" scores 0, "the star" 1
    // and "mustard" 2.
    const QString laterWord = QLatin1Char(' ') + queryKey;
    const QList<MediaItem> &items = source.items;
    const FoldedNames &folded = source.foldedNames;
    const qsizetype prepared = std::min(folded.size(), items.size());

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
    const auto consider = [&](qsizetype i, int score) {
        const MediaItem &item = items.at(i);
        if (blocked && blocked->contains(item.id))
            return;
        // Positions arrive in increasing order, so when identifiers may repeat, the first position
        // that reaches this point keeps the identifier.
        if (!source.uniqueIDs) {
            const qsizetype before = seen.size();
            seen.insert(item.id);
            if (seen.size() == before)
                return;
        }
        const int length = i < source.nameLengths.size() ? source.nameLengths.at(i) : visibleLength(item.name);
        candidates.append({ i, score, length });
    };

    // The prepared names: the longest word is looked for in all of them at once, the others only
    // in the names that hold it.
    if (prepared > 0) {
        QList<FoldedNames::Needle> needles;
        for (const QString &word : words)
            needles.append(FoldedNames::Needle(word));
        // Longest first, so the whole-buffer scan uses the longest word and the others are checked
        // only on its hits; the stable sort keeps words of equal length in query order.
        std::stable_sort(needles.begin(), needles.end(),
            [](const FoldedNames::Needle &a, const FoldedNames::Needle &b) { return a.text().size() > b.text().size(); });
        const FoldedNames::Needle whole(queryKey);
        const FoldedNames::Needle later(laterWord);
        const auto scoreOf = [&](qsizetype i) { return folded.startsWith(i, whole) ? 0 : folded.contains(i, later) ? 1 : 2; };
        // A key with no words, such as one of spaces only, makes every prepared name a candidate.
        if (needles.isEmpty()) {
            for (qsizetype i = 0; i < prepared; ++i)
                consider(i, scoreOf(i));
        } else {
            for (const qsizetype i : folded.positionsContaining(needles.constFirst())) {
                // Hits come in increasing order, so the first one at or past `prepared` ends the
                // scan.
                if (i >= prepared)
                    break;
                const bool hasEveryWord = std::all_of(
                    needles.cbegin() + 1, needles.cend(), [&](const FoldedNames::Needle &needle) { return folded.contains(i, needle); });
                if (hasEveryWord)
                    consider(i, scoreOf(i));
            }
        }
    }

    // Names beyond the prepared ones are folded on the spot.
    for (qsizetype i = prepared; i < items.size(); ++i) {
        const QString name = SearchText::fold(items.at(i).name);
        const bool hasEveryWord = std::all_of(words.cbegin(), words.cend(), [&name](const QString &word) { return name.contains(word); });
        if (hasEveryWord)
            consider(i, name.startsWith(queryKey) ? 0 : name.contains(laterWord) ? 1 : 2);
    }

    // A negative limit keeps nothing and one above the count keeps all; `total` still counts every
    // candidate.
    const qsizetype kept = std::clamp<qsizetype>(limit, 0, candidates.size());
    // Only the first `kept` candidates are put in order; the rest stay unordered.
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
