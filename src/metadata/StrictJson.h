#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <optional>

// Reads the fields of one JSON object by hand, strictly: a required field must be there with its
// type; an optional one may be absent or null, but present with another type it fails just the
// same. Integers refuse fractions; floating numbers take integers. The first failure is kept in
// the shared flag, so a whole body fails when any field of any element does.
class StrictObject
{
public:
    StrictObject(const QJsonValue &value, bool &ok)
        : m_ok(ok)
    {
        if (!value.isObject())
            m_ok = false;
        else
            m_object = value.toObject();
    }

    std::optional<QString> text(QLatin1String key, bool required = false) const
    {
        const QJsonValue value = field(key, required);
        if (!present(value))
            return std::nullopt;
        if (!value.isString())
            return fail<QString>();
        return value.toString();
    }

    std::optional<qint64> integer(QLatin1String key, bool required = false) const
    {
        const QJsonValue value = field(key, required);
        if (!present(value))
            return std::nullopt;
        return integerOf(value, m_ok);
    }

    std::optional<double> number(QLatin1String key, bool required = false) const
    {
        const QJsonValue value = field(key, required);
        if (!present(value))
            return std::nullopt;
        if (!value.isDouble())
            return fail<double>();
        return value.toDouble();
    }

    std::optional<bool> boolean(QLatin1String key, bool required = false) const
    {
        const QJsonValue value = field(key, required);
        if (!present(value))
            return std::nullopt;
        if (!value.isBool())
            return fail<bool>();
        return value.toBool();
    }

    std::optional<QJsonArray> array(QLatin1String key, bool required = false) const
    {
        const QJsonValue value = field(key, required);
        if (!present(value))
            return std::nullopt;
        if (!value.isArray())
            return fail<QJsonArray>();
        return value.toArray();
    }

    std::optional<QJsonValue> object(QLatin1String key, bool required = false) const
    {
        const QJsonValue value = field(key, required);
        if (!present(value))
            return std::nullopt;
        if (!value.isObject())
            return fail<QJsonValue>();
        return value;
    }

    // A whole number: no fraction, inside 64 bits.
    static std::optional<qint64> integerOf(const QJsonValue &value, bool &ok)
    {
        if (!value.isDouble()) {
            ok = false;
            return std::nullopt;
        }
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15) {
            ok = false;
            return std::nullopt;
        }
        return value.toInteger(qint64(number));
    }

    // Every element of an array as a text; fails on any other type.
    static QStringList textsOf(const QJsonArray &array, bool &ok)
    {
        QStringList texts;
        texts.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (!element.isString()) {
                ok = false;
                return {};
            }
            texts.append(element.toString());
        }
        return texts;
    }

private:
    QJsonValue field(QLatin1String key, bool required) const
    {
        const QJsonValue value = m_object.value(key);
        if (required && (value.isUndefined() || value.isNull()))
            m_ok = false;
        return value;
    }
    static bool present(const QJsonValue &value) { return !value.isUndefined() && !value.isNull(); }
    template <typename T> std::optional<T> fail() const
    {
        m_ok = false;
        return std::nullopt;
    }

    QJsonObject m_object;
    bool &m_ok;
};
