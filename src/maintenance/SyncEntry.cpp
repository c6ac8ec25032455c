/*
 * Converts one sync record to and from the service's JSON object, with one short key per field.
 */
#include "maintenance/SyncEntry.h"

#include "model/JsonFields.h"

using namespace Qt::StringLiterals;
using namespace JsonFields;

QJsonObject SyncEntry::toJson() const
{
    // The stamp is written unconditionally, as fromJson needs it back; the other fields go through
    // the put helpers by kind: whole, text or number.
    QJsonObject object { { "t"_L1, t } };
    putWhole(object, "d"_L1, d);
    putText(object, "title"_L1, title);
    putText(object, "kind"_L1, kind);
    putText(object, "logo"_L1, logo);
    putNumber(object, "pos"_L1, pos);
    putNumber(object, "dur"_L1, dur);
    putText(object, "ext"_L1, ext);
    putText(object, "sid"_L1, sid);
    putWhole(object, "s"_L1, s);
    putWhole(object, "e"_L1, e);
    return object;
}

std::optional<SyncEntry> SyncEntry::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Only "t" is required; a record without a whole-number stamp is refused, and in
    // entriesFromJson that refuses the whole set.
    const std::optional<qint64> stamp = whole(object.value("t"_L1));
    if (!stamp)
        return std::nullopt;
    SyncEntry entry;
    entry.t = *stamp;
    // The other fields are read leniently: each missing or mistyped one becomes absent instead of
    // failing the record.
    entry.d = whole(object.value("d"_L1));
    entry.title = text(object.value("title"_L1));
    entry.kind = text(object.value("kind"_L1));
    entry.logo = text(object.value("logo"_L1));
    entry.pos = number(object.value("pos"_L1));
    entry.dur = number(object.value("dur"_L1));
    entry.ext = text(object.value("ext"_L1));
    entry.sid = text(object.value("sid"_L1));
    entry.s = whole(object.value("s"_L1));
    entry.e = whole(object.value("e"_L1));
    return entry;
}
