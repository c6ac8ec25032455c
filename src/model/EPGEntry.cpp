/*
 * Writes one guide programme as a JSON object with its five fields and reads it back strictly, all
 * or nothing.
 */
#include "model/EPGEntry.h"

#include "model/JsonFields.h"

using namespace Qt::StringLiterals;
using namespace JsonFields;

QJsonObject EPGEntry::toJson() const
{
    return QJsonObject { { "id"_L1, id }, { "title"_L1, title }, { "details"_L1, details }, { "start"_L1, instantValue(start) },
        { "end"_L1, instantValue(end) } };
}

std::optional<EPGEntry> EPGEntry::fromJson(const QJsonValue &value)
{
    StrictObject object(value);
    EPGEntry entry;
    entry.id = object.text("id"_L1);
    entry.title = object.text("title"_L1);
    entry.details = object.text("details"_L1);
    entry.start = object.instant("start"_L1);
    entry.end = object.instant("end"_L1);
    // Every field is read before this single check, so any failed read among the five rejects the
    // whole entry.
    if (!object.ok())
        return std::nullopt;
    return entry;
}

size_t qHash(const EPGEntry &entry, size_t seed)
{
    return qHashMulti(seed, entry.id, entry.title, entry.details, entry.start, entry.end);
}
