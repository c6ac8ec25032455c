/*
 * Hashes SeriesDetails over all eight optional fields, each through qHashOptional, so it agrees
 * with the defaulted ==.
 */
#include "model/SeriesDetails.h"

#include "model/Hashing.h"

size_t qHash(const SeriesDetails &details, size_t seed)
{
    return qHashMulti(seed, qHashOptional(details.plot), qHashOptional(details.cast), qHashOptional(details.director),
        qHashOptional(details.genre), qHashOptional(details.year), qHashOptional(details.rating), qHashOptional(details.backdrop),
        qHashOptional(details.cover));
}
