#pragma once

#include "model/CompactOptional.h"
#include "model/SharedRecord.h"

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
// holds a value: an entry without details pays one pointer for all of them.
using SharedMediaDetails = SharedRecord<MediaDetails>;
