#pragma once

#include "model/AppSettings.h"

#include <QColor>

#include <functional>
#include <optional>

namespace SystemColor {

enum class Appearance { light, dark };

// The appearance colours are drawn in: a scoped override, else the application's
// appearance, else the system's.
Appearance current();

// Light or dark for the whole application; nothing follows the system.
void setApplicationAppearance(std::optional<Appearance> appearance);
std::optional<Appearance> applicationAppearance();

// The desktop's colour scheme from the freedesktop settings portal
// ("org.freedesktop.appearance" / "color-scheme"); light when the portal is missing or has no preference.
Appearance systemAppearance();
// Reads the portal again on the next use (after it announced a change).
void forgetSystemAppearance();
// Replaces the portal read; an empty function restores it.
void setSystemAppearanceReaderForTesting(std::function<std::optional<Appearance>()> reader);

// `dark` when drawing in dark appearance, else `light`.
QColor adaptive(const QColor &light, const QColor &dark);

// Draws in one appearance for as long as it lives, whatever the settings say (the title
// header is always dark). Overrides nest; the innermost wins. Main thread only.
class ScopedAppearance
{
public:
    explicit ScopedAppearance(Appearance appearance);
    ~ScopedAppearance();
    ScopedAppearance(const ScopedAppearance &) = delete;
    ScopedAppearance &operator=(const ScopedAppearance &) = delete;

private:
    std::optional<Appearance> m_previous;
};

} // namespace SystemColor

// The program's colours, resolved for the appearance in force at each call.
namespace Palette {

DarkPalette dark();
void setDark(DarkPalette palette);

QColor accent();
QColor border();
QColor field();
QColor cyan();
QColor cardHover();
QColor liveBadge();
QColor card();
QColor backgroundTop();
QColor backgroundBottom();
QColor sidebar();
// Behind the picture: follows the dark palette in any appearance.
QColor stage();

} // namespace Palette
