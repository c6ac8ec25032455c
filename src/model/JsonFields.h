#pragma once

// Reading and writing the value forms shared by every record's JSON form: text, numbers, whole numbers,
// flags, addresses, identifiers and ISO 8601 instants. Optional fields are left out when absent;
// a missing key or a null reads as absent.

#include "model/AddressText.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace JsonFields {

// Each reads one value of its JSON kind; nothing for any other kind (null included).
std::optional<QString> text(const QJsonValue &value);
std::optional<double> number(const QJsonValue &value);
// A number without a fraction that fits 64 bits.
std::optional<qint64> whole(const QJsonValue &value);
std::optional<bool> flag(const QJsonValue &value);
// A text that forms a non-empty address.
std::optional<QUrl> address(const QJsonValue &value);
// The same, kept as text.
std::optional<AddressText> addressText(const QJsonValue &value);
std::optional<QDateTime> instant(const QJsonValue &value);
std::optional<QUuid> identifier(const QJsonValue &value);

QJsonValue addressValue(const QUrl &url);
QJsonValue instantValue(const QDateTime &date);
QJsonValue identifierValue(const QUuid &id);
// JSON has no form for NaN or infinity: such a value is written as 0 so that the file stays readable.
QJsonValue numberValue(double value);

// Reads the fields of one record strictly: the first required field that is missing, null or of the wrong
// kind, and any optional field of the wrong kind, marks the record unreadable.
class StrictObject
{
public:
    explicit StrictObject(const QJsonValue &value);

    bool ok() const { return m_ok; }

    QString text(QLatin1String key);
    double number(QLatin1String key);
    qint64 whole(QLatin1String key);
    bool flag(QLatin1String key);
    QUrl address(QLatin1String key);
    QDateTime instant(QLatin1String key);
    QUuid identifier(QLatin1String key);
    QJsonValue required(QLatin1String key);

    std::optional<QString> optionalText(QLatin1String key);
    std::optional<double> optionalNumber(QLatin1String key);
    std::optional<qint64> optionalWhole(QLatin1String key);
    std::optional<QUrl> optionalAddress(QLatin1String key);
    std::optional<AddressText> optionalAddressText(QLatin1String key);
    std::optional<QDateTime> optionalInstant(QLatin1String key);
    std::optional<QUuid> optionalIdentifier(QLatin1String key);

    template <typename Enum> Enum enumeration(QLatin1String key, std::optional<Enum> (*fromRaw)(const QString &))
    {
        const std::optional<QString> raw = text(key, true);
        std::optional<Enum> result = raw ? fromRaw(*raw) : std::nullopt;
        if (!result) {
            m_ok = false;
            return Enum {};
        }
        return *result;
    }

private:
    std::optional<QString> text(QLatin1String key, bool required);
    template <typename T> std::optional<T> read(QLatin1String key, std::optional<T> (*reader)(const QJsonValue &), bool required);

    QJsonObject m_object;
    bool m_ok = true;
};

// Writers of optional fields: nothing is written for an absent value.
void putText(QJsonObject &object, QLatin1String key, const std::optional<QString> &value);
void putNumber(QJsonObject &object, QLatin1String key, const std::optional<double> &value);
void putWhole(QJsonObject &object, QLatin1String key, const std::optional<qint64> &value);
void putAddress(QJsonObject &object, QLatin1String key, const std::optional<QUrl> &value);
void putAddress(QJsonObject &object, QLatin1String key, const std::optional<AddressText> &value);
void putInstant(QJsonObject &object, QLatin1String key, const std::optional<QDateTime> &value);
void putIdentifier(QJsonObject &object, QLatin1String key, const std::optional<QUuid> &value);

} // namespace JsonFields
