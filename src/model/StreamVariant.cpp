/*
 * Builds a variant's menu label from its height and peak bit rate, and hashes every field that the
 * defaulted equality compares.
 */
#include "model/StreamVariant.h"

#include "foundation/Localized.h"

#include <QStringList>

QString StreamVariant::label() const
{
    QStringList parts;
    if (height >= 1)
        parts << QString::number(height) + QLatin1Char('p');
    if (peakBitRate > 0)
        parts << QString::asprintf(L("%.1f Mb/s").toUtf8().constData(), peakBitRate / 1'000'000);
    // With neither a height nor a bit rate, the label falls back to the id, for example "Calidad
    // 3".
    if (parts.isEmpty())
        return QStringLiteral("Calidad ") + id;
    return parts.join(QStringLiteral(" · "));
}

size_t qHash(const StreamVariant &variant, size_t seed) noexcept
{
    return qHashMulti(seed, variant.id, variant.height, variant.width, variant.peakBitRate);
}
