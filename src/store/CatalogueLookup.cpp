/*
 * Builds and queries two compact open-addressing tables over a catalogue: items by identifier, and
 * series by lower-cased name. build shares each kind's list and numbers all items as one run
 * across kinds. It then places each key by its seeded hash. Queries probe with the same seed and
 * confirm each candidate through at, which maps a run position back to its kind and index.
 */
#include "store/CatalogueLookup.h"

#include <QHashFunctions>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <limits>

// --- The table -----------------------------------------------------------------------------------

void CatalogueLookup::PositionTable::reserve(qsizetype count, qsizetype positions)
{
    // Positions plus one must fit the slot.
    const quint64 largest = quint64(std::max<qsizetype>(positions, 1));
    Q_ASSERT(largest < std::numeric_limits<quint32>::max());
    // For example, 1000 positions need bit_width(1000) = 10 bits, so positions plus one (at most
    // 1000) fit the low 10 bits and the mask is 1023.
    m_positionBits = int(std::bit_width(largest));
    m_positionMask = m_positionBits >= 32 ? std::numeric_limits<quint32>::max() : (quint32(1) << m_positionBits) - 1;
    // At most three slots in four used, so that an empty slot always ends a probe; at least sixteen.
    const size_t keys = size_t(std::max<qsizetype>(count, 0));
    // For example, 30 keys need 30 + 10 + 1 = 41 slots, which round up to 64; up to 11 keys get
    // the minimum of 16.
    const size_t slotCount = std::bit_ceil(std::max<size_t>(16, keys + keys / 3 + 1));
    m_slots.assign(slotCount, 0);
    m_mask = slotCount - 1;
}

quint32 CatalogueLookup::PositionTable::tagOf(size_t hash) const
{
    if (m_positionBits >= 32)
        return 0;
    // The hash's high bits: the low ones already chose the slot.
    const quint32 tag = quint32(quint64(hash) >> 32) ^ quint32(quint64(hash) >> 48);
    // Shifting moves the tag above the position bits, and its top bits fall off, so only 32 minus
    // m_positionBits bits of the hash are compared.
    return (tag << m_positionBits);
}

template<typename SameKey>
void CatalogueLookup::PositionTable::place(size_t hash, quint32 position, SameKey sameKey)
{
    const quint32 tag = tagOf(hash);
    const quint32 entry = tag | (position + 1);
    for (size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
        quint32 &held = m_slots[slot];
        if (held == 0) {
            held = entry;
            return;
        }
        // Tags must agree before the item is read; a confirmed key has its entry overwritten, so
        // the later item wins.
        if ((held & ~m_positionMask) == tag && sameKey((held & m_positionMask) - 1)) {
            held = entry;
            return;
        }
    }
}

template<typename Matches>
qint64 CatalogueLookup::PositionTable::find(size_t hash, Matches matches) const
{
    if (m_slots.empty())
        return -1;
    const quint32 tag = tagOf(hash);
    for (size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
        const quint32 held = m_slots[slot];
        // An empty slot ends a miss, and the three-in-four load limit guarantees one exists, so
        // the loop ends.
        if (held == 0)
            return -1;
        const quint32 position = (held & m_positionMask) - 1;
        if ((held & ~m_positionMask) == tag && matches(position))
            return position;
    }
}

// --- The lookup ----------------------------------------------------------------------------------

namespace {

// The hash of `name.toLower()`; a plain ASCII name is lowered on the stack, without a new text.
size_t lowerCasedHash(const QString &name, size_t seed)
{
    QVarLengthArray<char16_t, 128> lowered;
    lowered.reserve(name.size());
    for (const QChar ch : name) {
        const char16_t unit = ch.unicode();
        // Any non-ASCII unit falls back to toLower on the whole name, because the loop below
        // lowers only ASCII letters.
        if (unit >= 0x80)
            return qHash(QStringView(name.toLower()), seed);
        lowered.append(unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit);
    }
    return qHash(QStringView(lowered.constData(), lowered.size()), seed);
}

} // namespace

std::shared_ptr<const CatalogueLookup> CatalogueLookup::build(const PlaylistContent &content)
{
    auto lookup = std::make_shared<CatalogueLookup>();
    lookup->m_seed = QHashSeed::globalSeed();
    const QList<MediaKind> kinds = allMediaKinds();
    qsizetype total = 0;
    for (MediaKind kind : kinds) {
        // For example, with 3 live, 2 radio, 0 movie and 4 series items, the starts are 0, 3, 5,
        // 5, then the total 9.
        lookup->m_kindStarts.push_back(quint32(total));
        lookup->m_itemsByKind.append(content.items(kind));
        total += lookup->m_itemsByKind.constLast().size();
    }
    lookup->m_kindStarts.push_back(quint32(total));

    const size_t seed = lookup->m_seed;
    lookup->m_byID.reserve(total, total);
    quint32 position = 0;
    for (const QList<MediaItem> &items : std::as_const(lookup->m_itemsByKind)) {
        for (const MediaItem &item : items) {
            const QString &id = item.id;
            lookup->m_byID.place(qHash(QStringView(id), seed), position,
                [&lookup, &id](quint32 held) { return lookup->at(held).id == id; });
            ++position;
        }
    }

    const qsizetype seriesKind = kinds.indexOf(MediaKind::series);
    const QList<MediaItem> &series = lookup->m_itemsByKind.at(seriesKind);
    // Room only for the series, but series positions run up to the total, so the position bits are
    // sized for every item.
    lookup->m_seriesByName.reserve(series.size(), total);
    position = lookup->m_kindStarts.at(seriesKind);
    for (const MediaItem &item : series) {
        const QString name = item.name;
        lookup->m_seriesByName.place(lowerCasedHash(name, seed), position,
            [&lookup, &name](quint32 held) { return lookup->at(held).name.toString().toLower() == name.toLower(); });
        ++position;
    }
    return lookup;
}

const MediaItem &CatalogueLookup::at(quint32 position) const
{
    // The kind whose range holds the position: the last start not after it.
    const auto next = std::upper_bound(m_kindStarts.cbegin(), m_kindStarts.cend() - 1, position);
    // The final total is left out of the search. For example, with starts 0, 3, 5, 5, 9, position
    // 5 gives kind 3 at index 0, which skips the empty kind.
    const qsizetype kind = (next - m_kindStarts.cbegin()) - 1;
    return m_itemsByKind.at(kind).at(position - m_kindStarts.at(kind));
}

const MediaItem *CatalogueLookup::item(const QString &id) const
{
    const qint64 position
        = m_byID.find(qHash(QStringView(id), m_seed), [this, &id](quint32 held) { return at(held).id == id; });
    return position < 0 ? nullptr : &at(quint32(position));
}

const MediaItem *CatalogueLookup::seriesNamed(const QString &lowerName) const
{
    // lowerName must already be lower-cased, because it is hashed as given.
    const qint64 position = m_seriesByName.find(
        qHash(QStringView(lowerName), m_seed), [this, &lowerName](quint32 held) { return at(held).name.toString().toLower() == lowerName; });
    return position < 0 ? nullptr : &at(quint32(position));
}

qsizetype CatalogueLookup::tableBytes() const
{
    return m_byID.bytes() + m_seriesByName.bytes();
}

bool CatalogueLookup::describes(const PlaylistContent &content) const
{
    const QList<MediaKind> kinds = allMediaKinds();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QList<MediaItem> current = content.items(kinds.at(i));
        const QList<MediaItem> &kept = m_itemsByKind.at(i);
        // The same size and data pointer mean the very same shared list; a copy with equal items
        // fails.
        if (current.size() != kept.size() || current.constData() != kept.constData())
            return false;
    }
    return true;
}
