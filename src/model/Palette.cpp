/*
 * Works out which appearance colours are drawn in, and the colours themselves. The appearance
 * comes from three layers of global state: a ScopedAppearance override, the application's chosen
 * appearance, and the system appearance read from the desktop's settings portal. The system
 * reading is cached after the first read until it is forgotten or its reader is replaced. The
 * Palette functions pass light and dark colours to SystemColor::adaptive, and most dark colours go
 * through byDarkPalette, so every call reflects the appearance and dark palette in force at that
 * moment.
 */
#include "model/Palette.h"

#include "foundation/Logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <atomic>

namespace {

using SystemColor::Appearance;

// Set by ScopedAppearance and restored by its destructor; while set, it outranks the application's
// chosen appearance and the system's.
std::optional<Appearance> scopedAppearance;
std::optional<Appearance> chosenAppearance;
// Empty until the first systemAppearance call, and again after forgetSystemAppearance or a reader
// change; when filled, it stops the portal from being read again.
std::optional<Appearance> cachedSystemAppearance;
// When non-empty, systemAppearance calls this in place of readPortalAppearance.
std::function<std::optional<Appearance>()> systemReaderOverride;

// Atomic, with relaxed loads and stores, so only the palette value itself is shared; its order
// relative to other memory is not guaranteed.
std::atomic<DarkPalette> darkPalette{DarkPalette::night};

// The settings portal answers "color-scheme" with 0 (no preference), 1 (prefer dark) or
// 2 (prefer light), wrapped in one variant ("ReadOne") or two ("Read").
std::optional<Appearance> readPortalAppearance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus this returns nullopt, and systemAppearance falls back to light.
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // A desktop without the portal answers at once with an error; a hung portal must not hang the start.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    // An error reply, such as a missing portal or a timeout, and a reply with no arguments both
    // give nullopt; the error name is logged.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcFoundation) << "no colour scheme from the settings portal:" << reply.errorName();
        return std::nullopt;
    }
    QVariant value = reply.arguments().constFirst();
    // Peels nested QDBusVariant wrappers, two for "Read" and one for "ReadOne"; the bound of four
    // stops at deeper nesting.
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    bool isNumber = false;
    const uint scheme = value.toUInt(&isNumber);
    // A value that is not a number gives nullopt, the same as no reply.
    if (!isNumber)
        return std::nullopt;
    // Only 1 gives dark, so 0 (no preference), 2 and any other number all read as light.
    return scheme == 1 ? Appearance::dark : Appearance::light;
}

QColor rgb(int red, int green, int blue)
{
    return QColor(red, green, blue);
}

QColor withOpacity(QColor colour, qreal opacity)
{
    // Scales the colour's existing alpha rather than replacing it: opaque white at 0.08 gets alpha
    // 0.08, and a colour already at alpha 0.5 would get 0.04.
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

// Light-appearance stand-ins for the desktop colours of these roles.
namespace Light {
const QColor separator = QColor::fromRgbF(0, 0, 0, 0.1f);
const QColor unemphasizedSelection = rgb(220, 220, 220);
const QColor controlBackground = rgb(255, 255, 255);
const QColor windowBackground = rgb(236, 236, 236);
const QColor underPageBackground = rgb(228, 228, 228);
} // namespace Light

QColor byDarkPalette(const QColor &night, const QColor &black)
{
    // Reads the dark palette at call time, so a setDark takes effect on the next colour request.
    return Palette::dark() == DarkPalette::black ? black : night;
}

} // namespace

namespace SystemColor {

Appearance current()
{
    // The innermost scoped override wins, then the application's choice, and only then the
    // system's appearance.
    if (scopedAppearance)
        return *scopedAppearance;
    if (chosenAppearance)
        return *chosenAppearance;
    return systemAppearance();
}

void setApplicationAppearance(std::optional<Appearance> appearance)
{
    chosenAppearance = appearance;
}

std::optional<Appearance> applicationAppearance()
{
    return chosenAppearance;
}

Appearance systemAppearance()
{
    if (!cachedSystemAppearance) {
        // A failed read is stored as light, so the portal is not asked again until
        // forgetSystemAppearance or a new reader clears the cache.
        const auto read = systemReaderOverride ? systemReaderOverride() : readPortalAppearance();
        cachedSystemAppearance = read.value_or(Appearance::light);
    }
    return *cachedSystemAppearance;
}

void forgetSystemAppearance()
{
    cachedSystemAppearance.reset();
}

void setSystemAppearanceReaderForTesting(std::function<std::optional<Appearance>()> reader)
{
    systemReaderOverride = std::move(reader);
    // Clearing the cache makes the next systemAppearance call use the new reader instead of a
    // value read by the old one.
    cachedSystemAppearance.reset();
}

QColor adaptive(const QColor &light, const QColor &dark)
{
    return current() == Appearance::dark ? dark : light;
}

// Saves the override in force, possibly none, so the destructor can restore it; nested overrides
// must end in reverse order for each one to restore the right value.
ScopedAppearance::ScopedAppearance(Appearance appearance)
    : m_previous(scopedAppearance)
{
    scopedAppearance = appearance;
}

ScopedAppearance::~ScopedAppearance()
{
    scopedAppearance = m_previous;
}

} // namespace SystemColor

namespace Palette {

DarkPalette dark()
{
    return darkPalette.load(std::memory_order_relaxed);
}

void setDark(DarkPalette palette)
{
    darkPalette.store(palette, std::memory_order_relaxed);
}

QColor accent()
{
    // The first colour is the light accent and the second the dark one; both are fixed and ignore
    // the dark palette.
    return SystemColor::adaptive(rgb(31, 99, 220), rgb(47, 123, 255));
}

QColor border()
{
    return SystemColor::adaptive(Light::separator, withOpacity(Qt::white, 0.08));
}

QColor field()
{
    return SystemColor::adaptive(Light::unemphasizedSelection, withOpacity(Qt::white, 0.09));
}

QColor cyan()
{
    return rgb(111, 227, 255);
}

QColor cardHover()
{
    // Derived from accent, so it follows the appearance: in dark it is (47, 123, 255) at alpha
    // 0.15.
    return withOpacity(accent(), 0.15);
}

QColor liveBadge()
{
    return SystemColor::adaptive(rgb(255, 59, 48), rgb(255, 69, 58));
}

QColor card()
{
    // In light appearance the dark palette has no effect; in dark appearance night and black give
    // different colours.
    return SystemColor::adaptive(Light::controlBackground, byDarkPalette(rgb(23, 28, 44), rgb(24, 24, 24)));
}

QColor backgroundTop()
{
    return SystemColor::adaptive(Light::windowBackground, byDarkPalette(rgb(8, 10, 18), rgb(0, 0, 0)));
}

QColor backgroundBottom()
{
    return SystemColor::adaptive(Light::underPageBackground, byDarkPalette(rgb(8, 10, 18), rgb(0, 0, 0)));
}

QColor sidebar()
{
    return SystemColor::adaptive(Light::underPageBackground, byDarkPalette(rgb(14, 18, 29), rgb(11, 11, 11)));
}

QColor stage()
{
    // Ignores the appearance, so even a light window shows a night or black stage.
    return byDarkPalette(rgb(8, 10, 18), rgb(0, 0, 0));
}

} // namespace Palette
