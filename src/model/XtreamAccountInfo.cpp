/*
 * Formats, serialises and hashes what a panel reports about an account. fromJson reads back the
 * six keys that toJson writes. qHash mixes the same six members that the defaulted operator==
 * compares, so equal values hash alike.
 */
#include "model/XtreamAccountInfo.h"

#include "foundation/Localized.h"
#include "model/Hashing.h"
#include "model/JsonFields.h"

#include <QJsonArray>
#include <QLocale>

using namespace Qt::StringLiterals;

QString XtreamAccountInfo::expiresText() const
{
    if (!expiresAt)
        return L("Sin vencimiento");
    // Spanish whatever the language setting; the long form without the weekday ("5 de marzo de 2026").
    static const QLocale spanish(QLocale::Spanish);
    // The date is taken after conversion to the system time zone, so an instant just after
    // midnight UTC shows the previous day west of UTC.
    return spanish.toString(expiresAt->toLocalTime().date(), u"d 'de' MMMM 'de' yyyy"_s);
}

QJsonObject XtreamAccountInfo::toJson() const
{
    QJsonObject object { { "status"_L1, status }, { "isTrial"_L1, isTrial }, { "activeConnections"_L1, activeConnections },
        { "maxConnections"_L1, maxConnections }, { "allowedFormats"_L1, QJsonArray::fromStringList(allowedFormats) } };
    JsonFields::putInstant(object, "expiresAt"_L1, expiresAt);
    return object;
}

std::optional<XtreamAccountInfo> XtreamAccountInfo::fromJson(const QJsonValue &value)
{
    JsonFields::StrictObject object(value);
    XtreamAccountInfo info;
    info.status = object.text("status"_L1);
    info.expiresAt = object.optionalInstant("expiresAt"_L1);
    info.isTrial = object.flag("isTrial"_L1);
    info.activeConnections = object.whole("activeConnections"_L1);
    info.maxConnections = object.whole("maxConnections"_L1);
    const QJsonValue formats = object.required("allowedFormats"_L1);
    // ok() is tested once, after every field has been read, so any failed read or a non-array
    // format list yields nullopt.
    if (!object.ok() || !formats.isArray())
        return std::nullopt;
    for (const QJsonValue &format : formats.toArray()) {
        // A single non-string entry rejects the whole object; an empty array gives an empty list.
        if (!format.isString())
            return std::nullopt;
        info.allowedFormats.append(format.toString());
    }
    return info;
}

size_t qHash(const XtreamAccountInfo &info, size_t seed)
{
    return qHashMulti(
        seed, info.status, qHashOptional(info.expiresAt), info.isTrial, info.activeConnections, info.maxConnections, info.allowedFormats);
}
