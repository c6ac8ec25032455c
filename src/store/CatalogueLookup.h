#pragma once

#include "model/MediaItem.h"
#include "model/PlaylistContent.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// The catalogue's items by identifier, and its series by lower-cased name, for resolving the
// library's keys and history entries. Building it for a big catalogue costs far more than the rest
// of a rebuild of the library lists, so the store keeps it while the catalogue stays the same, and
// builds it away from the window's thread when a catalogue arrives.
//
// Neither table copies a text: each holds 32-bit positions into the catalogue's own lists, placed
// by the hash of their key, and a hit is confirmed against the item itself. About 8 bytes an item.
class CatalogueLookup
{
public:
    static std::shared_ptr<const CatalogueLookup> build(const PlaylistContent &content);

    // True while `content` still holds the very item lists this lookup was built from.
    bool describes(const PlaylistContent &content) const;

    // The item with this identifier; for an identifier met in several kinds, the one met last in
    // the order live, radio, movie, series.
    const MediaItem *item(const QString &id) const;
    // A later series with the same lower-cased name replaces an earlier one.
    const MediaItem *seriesNamed(const QString &lowerName) const;

    // The bytes both tables hold, beside the catalogue they share.
    qsizetype tableBytes() const;

    // Positions of the items, all kinds one after the other in the order above, placed by their
    // keys' hashes (open addressing, linear probing). A slot holds the position plus one in its low
    // bits (zero: empty) and, in the bits the positions leave free, more bits of the key's hash,
    // so that most probes that miss are told apart without reading an item.
    class PositionTable
    {
    public:
        // Room for `count` keys whose positions stay below `positions`.
        void reserve(qsizetype count, qsizetype positions);
        // `sameKey(position)` tells whether the item there has the key being placed; that item's
        // position is replaced, as a later item replaces an earlier one.
        template<typename SameKey>
        void place(size_t hash, quint32 position, SameKey sameKey);
        template<typename Matches>
        qint64 find(size_t hash, Matches matches) const;
        qsizetype bytes() const { return qsizetype(m_slots.capacity() * sizeof(quint32)); }

    private:
        quint32 tagOf(size_t hash) const;

        std::vector<quint32> m_slots;
        size_t m_mask = 0;
        int m_positionBits = 0;
        quint32 m_positionMask = 0;
    };

private:
    const MediaItem &at(quint32 position) const;

    // Shares the catalogue's lists: the positions above point into them, and they cannot change
    // while shared.
    QList<QList<MediaItem>> m_itemsByKind;
    // The position of each kind's first item, and the total after the last kind.
    std::vector<quint32> m_kindStarts;
    size_t m_seed = 0;
    PositionTable m_byID;
    PositionTable m_seriesByName;
};
