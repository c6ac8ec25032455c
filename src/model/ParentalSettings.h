#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Parental control, kept inside the settings. The PIN itself lives in the keyring.
struct ParentalSettings
{
    bool enabled = false;
    bool hideAdult = true;
    QSet<QString> blockedCategoryIDs;
    // Ask for the PIN before entering the system group of sections.
    bool lockSystem = true;

    bool operator==(const ParentalSettings &) const = default;

    // The 18 markers, in test order; the blanks inside " sex", "sex " and "hot " belong to them.
    static const QStringList &adultWords();
    // Plain substring test on the lower-cased name, without word boundaries.
    static bool looksAdult(const QString &name);

    QJsonObject toJson() const;
    // Strict: all four keys must be present with the right kind.
    static std::optional<ParentalSettings> fromJson(const QJsonValue &value);
};

size_t qHash(const ParentalSettings &settings, size_t seed = 0);
