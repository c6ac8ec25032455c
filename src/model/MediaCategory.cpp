/*
 * Writes a category as an object with three required keys and reads it back strictly, with the
 * kind stored as its raw word; the hash combines the same three fields that operator== compares.
 */
#include "model/MediaCategory.h"

#include "model/JsonFields.h"

using namespace Qt::StringLiterals;

QJsonObject MediaCategory::toJson() const
{
    return QJsonObject { { "id"_L1, id }, { "name"_L1, name }, { "kind"_L1, mediaKindRaw(kind) } };
}

std::optional<MediaCategory> MediaCategory::fromJson(const QJsonValue &value)
{
    JsonFields::StrictObject object(value);
    MediaCategory category;
    category.id = object.text("id"_L1);
    category.name = object.text("name"_L1);
    category.kind = object.enumeration("kind"_L1, &mediaKindFromRaw);
    if (!object.ok())
        return std::nullopt;
    return category;
}

size_t qHash(const MediaCategory &category, size_t seed)
{
    return qHashMulti(seed, category.id, category.name, category.kind);
}
