#pragma once

#include "model/CompactOptional.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <utility>

// What a catalogue entry says about its title beyond what it takes to list and play it: a panel's series
// and some of its movies carry these, list entries and live channels never do.
struct MediaDetails
{
    OptionalText plot;
    OptionalText year;
    OptionalText cast;
    OptionalText director;
    OptionalText genre;
    OptionalNumber durationSeconds;
    OptionalAddress backdrop;

    bool operator==(const MediaDetails &) const = default;

    // True when no field holds a value.
    bool isEmpty() const noexcept
    {
        return !plot && !year && !cast && !director && !genre && !durationSeconds && !backdrop;
    }
};

// An entry's details, kept in one block that copies of the entry share and that exists only once a field
// holds a value: an entry without details pays one pointer for all of them. Reading through -> or * sees an
// empty set when there is no block; edit() and set() are the ways to write.
//
// Two handles are equal when their contents are: no block equals a block whose fields are all empty.
class SharedMediaDetails
{
public:
    SharedMediaDetails() noexcept = default;
    // Keeps no block for a set of empty details.
    SharedMediaDetails(MediaDetails details)
    {
        if (!details.isEmpty())
            m_block = new Block(std::move(details));
    }

    const MediaDetails &operator*() const noexcept { return m_block ? m_block->details : empty(); }
    const MediaDetails *operator->() const noexcept { return &**this; }

    // The details to write into; makes this entry's own block when there is none or when it is shared.
    MediaDetails &edit()
    {
        if (!m_block)
            m_block = new Block;
        else
            m_block.detach();
        return m_block->details;
    }

    // Writes one field; writing "none" where there is no block makes none.
    template <typename Field, typename Value> void set(Field MediaDetails::*field, Value &&value)
    {
        Field written(std::forward<Value>(value));
        if (!written.has_value() && !m_block)
            return;
        edit().*field = std::move(written);
    }

    // Whether a block is held (for measuring; the contents say the same through isEmpty()).
    bool hasBlock() const noexcept { return bool(m_block); }

    friend bool operator==(const SharedMediaDetails &a, const SharedMediaDetails &b)
    {
        return a.m_block == b.m_block || *a == *b;
    }

private:
    struct Block : QSharedData
    {
        Block() = default;
        explicit Block(MediaDetails &&d)
            : details(std::move(d))
        {
        }
        MediaDetails details;
    };

    static const MediaDetails &empty() noexcept
    {
        static const MediaDetails none;
        return none;
    }

    QExplicitlySharedDataPointer<Block> m_block;
};
