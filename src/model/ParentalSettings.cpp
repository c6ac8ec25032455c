/*
 * Keeps the parental-control settings: an adult-word list with a substring test on names, a strict
 * JSON round trip, and a hash. The hash agrees with equality because it ignores the order of the
 * set of blocked categories.
 */
#include "model/ParentalSettings.h"

#include "model/JsonFields.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

const QStringList &ParentalSettings::adultWords()
{
    // A function-local static, built on first use and shared by every later call.
    static const QStringList words = {
        u"xxx"_s,
        u"adulto"_s,
        u"adultos"_s,
        u"adult"_s,
        u"porn"_s,
        u"+18"_s,
        u"18+"_s,
        u"erotic"_s,
        u"erotico"_s,
        u"erótico"_s,
        u"erotica"_s,
        u"erótica"_s,
        u"sexo"_s,
        u"sex "_s,
        u" sex"_s,
        u"hot "_s,
        u"playboy"_s,
        u"brazzers"_s,
    };
    return words;
}

bool ParentalSettings::looksAdult(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Lower-casing makes "XXX" match "xxx". With no word boundaries, "Hot Wheels" becomes "hot
    // wheels", contains "hot " and counts as adult.
    const QString lowered = name.toLower();
    const QStringList &words = adultWords();
    return std::any_of(words.cbegin(), words.cend(), [&lowered](const QString &word) { return lowered.contains(word); });
}

QJsonObject ParentalSettings::toJson() const
{
    // Sorted so that an unchanged set writes an unchanged file.
    QStringList ids(blockedCategoryIDs.cbegin(), blockedCategoryIDs.cend());
    // QSet iteration order is not stable, so sorting is what keeps the written file unchanged.
    ids.sort();
    return QJsonObject { { "enabled"_L1, enabled }, { "hideAdult"_L1, hideAdult },
        { "blockedCategoryIDs"_L1, QJsonArray::fromStringList(ids) }, { "lockSystem"_L1, lockSystem } };
}

std::optional<ParentalSettings> ParentalSettings::fromJson(const QJsonValue &value)
{
    JsonFields::StrictObject object(value);
    ParentalSettings settings;
    settings.enabled = object.flag("enabled"_L1);
    settings.hideAdult = object.flag("hideAdult"_L1);
    settings.lockSystem = object.flag("lockSystem"_L1);
    const QJsonValue ids = object.required("blockedCategoryIDs"_L1);
    // ok() is checked only after every field has been read, so any missing or mistyped key, or a
    // "blockedCategoryIDs" value that is not an array, rejects the whole object.
    if (!object.ok() || !ids.isArray())
        return std::nullopt;
    settings.blockedCategoryIDs.clear();
    for (const QJsonValue &id : ids.toArray()) {
        // A single non-string entry rejects the whole settings object; duplicate strings collapse
        // into one set entry.
        if (!id.isString())
            return std::nullopt;
        settings.blockedCategoryIDs.insert(id.toString());
    }
    return settings;
}

size_t qHash(const ParentalSettings &settings, size_t seed)
{
    // The commutative range hash gives equal sets the same hash whatever their iteration order.
    return qHashMulti(seed, settings.enabled, settings.hideAdult,
        qHashRangeCommutative(settings.blockedCategoryIDs.cbegin(), settings.blockedCategoryIDs.cend()), settings.lockSystem);
}
