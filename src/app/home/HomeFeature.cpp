/*
 * Recovers a HomeFeature from a QVariant and rejects a variant of any other type.
 */
#include "HomeFeature.h"

std::optional<HomeFeature> HomeFeature::fromVariant(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<HomeFeature>())
        return std::nullopt;
    return value.value<HomeFeature>();
}
