/*
 * Turns the build-time version and build numbers into text, with a dash for blanks.
 */
#include "foundation/AppVersion.h"

namespace AppVersion {

QString orDash(const QString &value)
{
    return value.trimmed().isEmpty() ? QStringLiteral("—") : value;
}

QString number()
{
    return orDash(QStringLiteral(NABRIO_VERSION_NUMBER));
}

QString build()
{
    return orDash(QStringLiteral(NABRIO_BUILD_NUMBER));
}

} // namespace AppVersion
