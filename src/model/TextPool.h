#pragma once

#include <QString>

#include <cstring>
#include <string_view>
#include <vector>

// Shares one QString among the many entries of a catalogue that carry the same short text (group
// titles, category identifiers, container extensions, years, genres), which saves an allocation and a
// copy of the text per entry. The pool keeps its own copy of each text's UTF-8 bytes, so the bytes it is
// given may be released or reused while a list is read. Lookups go through one flat table: a long list
// makes several per entry.
class TextPool
{
public:
    QString text(std::string_view utf8)
    {
        if (utf8.size() > maxLength)
            return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (m_slots.empty())
            m_slots.resize(firstSlots);
        const size_t hash = hashOf(utf8);
        const size_t mask = m_slots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (!slot.used)
                return add(slot, hash, utf8);
            if (slot.hash == hash && slot.length == utf8.size() && std::memcmp(slot.bytes, utf8.data(), utf8.size()) == 0)
                return slot.value;
        }
    }

private:
    static constexpr size_t maxLength = 48;
    static constexpr size_t maxEntries = 4096;
    static constexpr size_t firstSlots = 64;

    struct Slot
    {
        size_t hash = 0;
        QString value;
        quint8 length = 0;
        bool used = false;
        char bytes[maxLength];
    };

    static size_t hashOf(std::string_view bytes)
    {
        size_t hash = 1469598103934665603ULL;
        for (const char c : bytes)
            hash = (hash ^ uchar(c)) * 1099511628211ULL;
        return hash ^ (hash >> 29);
    }

    QString add(Slot &slot, size_t hash, std::string_view utf8)
    {
        QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (m_count >= maxEntries)
            return text;
        slot.hash = hash;
        slot.value = text;
        slot.length = quint8(utf8.size());
        slot.used = true;
        std::memcpy(slot.bytes, utf8.data(), utf8.size());
        // Kept at most half full, so that a lookup ends after a few slots.
        if (++m_count * 2 > m_slots.size())
            grow();
        return text;
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot &slot : old) {
            if (!slot.used)
                continue;
            size_t at = slot.hash & mask;
            while (m_slots[at].used)
                at = (at + 1) & mask;
            m_slots[at] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
