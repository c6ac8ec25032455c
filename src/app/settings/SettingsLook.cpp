/*
 * Hands the version number and build from AppVersion to QML through AppVersionInfo's constant
 * properties.
 */
#include "SettingsLook.h"

#include "foundation/AppVersion.h"

QString AppVersionInfo::number()
{
    return AppVersion::number();
}

QString AppVersionInfo::build()
{
    return AppVersion::build();
}
