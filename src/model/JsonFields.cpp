/*
 * Converts single JSON values to typed optionals and back, and builds StrictObject on top of them
 * to read a record's fields one by one and collect any failure in one flag. Each free reader
 * checks the JSON kind first and gives nothing on a mismatch. StrictObject::read adds the rule for
 * missing and null keys and turns a failed read into a cleared ok flag. The put writers go the
 * other way and leave a key out when its value is absent or cannot be written.
 */
#include "model/JsonFields.h"

#include "foundation/JSONStore.h"
#include "model/UUIDText.h"

#include <cmath>
#include <limits>

namespace JsonFields {

std::optional<QString> text(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> number(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<qint64> whole(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger gives the fallback for a fraction or a number beyond 64 bits, so the lowest qint64
    // serves as the failure mark. That number is also a legal value, so the double is compared to
    // tell the two apart: 2.5 yields the mark and differs from -2^63, so it gives nothing, while
    // -9223372036854775808 yields the mark and equals it, so it is kept.
    constexpr qint64 unreadable = std::numeric_limits<qint64>::min();
    const qint64 result = value.toInteger(unreadable);
    if (result == unreadable && value.toDouble() != double(unreadable))
        return std::nullopt;
    return result;
}

std::optional<bool> flag(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QUrl> address(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString raw = value.toString();
    if (raw.isEmpty())
        return std::nullopt;
    QUrl url(raw);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<AddressText> addressText(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return AddressText::read(value.toString());
}

std::optional<QDateTime> instant(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return JSONStore::dateFromText(value.toString());
}

std::optional<QUuid> identifier(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return uuidFromText(value.toString());
}

QJsonValue addressValue(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

QJsonValue instantValue(const QDateTime &date)
{
    return JSONStore::dateText(date);
}

QJsonValue identifierValue(const QUuid &id)
{
    return uuidText(id);
}

QJsonValue numberValue(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// A non-object leaves m_object empty and m_ok false from the start, and nothing sets m_ok back to
// true, so ok() then stays false whatever is read.
StrictObject::StrictObject(const QJsonValue &value)
    : m_object(value.toObject())
    , m_ok(value.isObject())
{ }

// Missing and null count alike and fail only a required key, while a present value of the wrong
// kind fails either way. Failures pile up in m_ok without stopping the reads, so callers read
// every field and check ok() once at the end.
template <typename T> std::optional<T> StrictObject::read(QLatin1String key, std::optional<T> (*reader)(const QJsonValue &), bool required)
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull()) {
        if (required)
            m_ok = false;
        return std::nullopt;
    }
    std::optional<T> result = reader(value);
    if (!result)
        m_ok = false;
    return result;
}

std::optional<QString> StrictObject::text(QLatin1String key, bool required)
{
    return read<QString>(key, &JsonFields::text, required);
}

// The required forms return an empty or zero fallback on failure, which means nothing unless ok()
// is still true afterwards.
QString StrictObject::text(QLatin1String key)
{
    return text(key, true).value_or(QString());
}

double StrictObject::number(QLatin1String key)
{
    return read<double>(key, &JsonFields::number, true).value_or(0);
}

qint64 StrictObject::whole(QLatin1String key)
{
    return read<qint64>(key, &JsonFields::whole, true).value_or(0);
}

bool StrictObject::flag(QLatin1String key)
{
    return read<bool>(key, &JsonFields::flag, true).value_or(false);
}

QUrl StrictObject::address(QLatin1String key)
{
    return read<QUrl>(key, &JsonFields::address, true).value_or(QUrl());
}

QDateTime StrictObject::instant(QLatin1String key)
{
    return read<QDateTime>(key, &JsonFields::instant, true).value_or(QDateTime());
}

QUuid StrictObject::identifier(QLatin1String key)
{
    return read<QUuid>(key, &JsonFields::identifier, true).value_or(QUuid());
}

// Only presence is checked: a value of any kind, an array or object included, passes, and the
// caller must check its kind.
QJsonValue StrictObject::required(QLatin1String key)
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        m_ok = false;
    return value;
}

std::optional<QString> StrictObject::optionalText(QLatin1String key)
{
    return text(key, false);
}

std::optional<double> StrictObject::optionalNumber(QLatin1String key)
{
    return read<double>(key, &JsonFields::number, false);
}

std::optional<qint64> StrictObject::optionalWhole(QLatin1String key)
{
    return read<qint64>(key, &JsonFields::whole, false);
}

std::optional<QUrl> StrictObject::optionalAddress(QLatin1String key)
{
    return read<QUrl>(key, &JsonFields::address, false);
}

std::optional<AddressText> StrictObject::optionalAddressText(QLatin1String key)
{
    return read<AddressText>(key, &JsonFields::addressText, false);
}

std::optional<QDateTime> StrictObject::optionalInstant(QLatin1String key)
{
    return read<QDateTime>(key, &JsonFields::instant, false);
}

std::optional<QUuid> StrictObject::optionalIdentifier(QLatin1String key)
{
    return read<QUuid>(key, &JsonFields::identifier, false);
}

void putText(QJsonObject &object, QLatin1String key, const std::optional<QString> &value)
{
    if (value)
        object.insert(key, *value);
}

void putNumber(QJsonObject &object, QLatin1String key, const std::optional<double> &value)
{
    // A NaN or infinity is left out entirely, unlike numberValue, which writes 0 for it.
    if (value && std::isfinite(*value))
        object.insert(key, *value);
}

void putWhole(QJsonObject &object, QLatin1String key, const std::optional<qint64> &value)
{
    if (value)
        object.insert(key, *value);
}

void putAddress(QJsonObject &object, QLatin1String key, const std::optional<QUrl> &value)
{
    // An invalid or empty address is left out, so an optional address is never written as an empty
    // text.
    if (value && value->isValid() && !value->isEmpty())
        object.insert(key, addressValue(*value));
}

void putAddress(QJsonObject &object, QLatin1String key, const std::optional<AddressText> &value)
{
    if (value && !value->encodedView().isEmpty())
        object.insert(key, value->text());
}

void putInstant(QJsonObject &object, QLatin1String key, const std::optional<QDateTime> &value)
{
    // An invalid date is left out.
    if (value && value->isValid())
        object.insert(key, instantValue(*value));
}

void putIdentifier(QJsonObject &object, QLatin1String key, const std::optional<QUuid> &value)
{
    // Unlike the other writers, this writes any present identifier, the null identifier included.
    if (value)
        object.insert(key, identifierValue(*value));
}

} // namespace JsonFields
