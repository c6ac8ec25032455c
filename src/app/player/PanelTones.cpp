/*
 * Maps a panel tone name to a colour for the light or dark appearance; secondary, red and primary
 * come from ColorSet, orange, yellow and green are fixed here per appearance, and any other name
 * falls back to primary.
 */
#include "PanelTones.h"

#include "Colors.h"

QColor PanelTones::color(const QString &tone, bool dark)
{
    const ColorSet colors(dark);
    if (tone == QLatin1String("secondary"))
        return colors.secondary();
    if (tone == QLatin1String("red"))
        return colors.red();
    if (tone == QLatin1String("orange"))
        return dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
    if (tone == QLatin1String("yellow"))
        return dark ? QColor(0xFF, 0xD6, 0x0A) : QColor(0xE6, 0xB4, 0x00);
    if (tone == QLatin1String("green"))
        return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x28, 0xA7, 0x45);
    return colors.primary();
}
