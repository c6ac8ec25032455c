/*
 * ColorSet answers each colour by calling a Palette or SystemColor reader, and for a set built
 * forced dark or light it holds a scoped appearance around that call. Colors is the program's
 * single set that follows the appearance in force. It owns a second set forced dark, reached from
 * QML through its dark property. A store appearance change or a desktop colour-scheme change from
 * the settings portal makes both sets emit changed, so QML bindings read their colours again.
 * QML's singleton and shared() return the same instance.
 */
#include "app/Colors.h"

#include "app/Application.h"
#include "model/Palette.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QQmlEngine>

namespace {

// Puts the same 0–255 value in all three channels with the given opacity; grey(255, 0.55) is white
// at 55%.
QColor grey(int value, qreal opacity)
{
    return QColor::fromRgbF(value / 255.0f, value / 255.0f, value / 255.0f, float(opacity));
}

} // namespace

ColorSet::ColorSet(std::optional<bool> forcedDark, QObject *parent)
    : QObject(parent)
    , m_forcedDark(forcedDark)
{
}

// A set that follows the appearance calls the reader directly. A forced set calls it while the
// scope object is alive, which is only until read returns.
template <typename Read> QColor ColorSet::read(Read read) const
{
    if (!m_forcedDark)
        return read();
    SystemColor::ScopedAppearance scope(*m_forcedDark ? SystemColor::Appearance::dark : SystemColor::Appearance::light);
    return read();
}

QColor ColorSet::accent() const { return read(&Palette::accent); }
QColor ColorSet::border() const { return read(&Palette::border); }
QColor ColorSet::field() const { return read(&Palette::field); }
QColor ColorSet::cyan() const { return read(&Palette::cyan); }
QColor ColorSet::card() const { return read(&Palette::card); }
QColor ColorSet::cardHover() const { return read(&Palette::cardHover); }
QColor ColorSet::liveBadge() const { return read(&Palette::liveBadge); }
QColor ColorSet::backgroundTop() const { return read(&Palette::backgroundTop); }
QColor ColorSet::backgroundBottom() const { return read(&Palette::backgroundBottom); }
QColor ColorSet::sidebar() const { return read(&Palette::sidebar); }
QColor ColorSet::stage() const { return read(&Palette::stage); }

// The desktop's label colours: near-black on light, near-white on dark, at falling strengths.
QColor ColorSet::primary() const
{
    // Near-black at 85% on light, near-white at 85% on dark.
    return read([] { return SystemColor::adaptive(grey(0, 0.85), grey(255, 0.85)); });
}
QColor ColorSet::secondary() const
{
    return read([] { return SystemColor::adaptive(grey(0, 0.5), grey(255, 0.55)); });
}
QColor ColorSet::tertiary() const
{
    return read([] { return SystemColor::adaptive(grey(0, 0.26), grey(255, 0.25)); });
}
QColor ColorSet::separator() const
{
    return read([] { return SystemColor::adaptive(grey(0, 0.1), grey(255, 0.1)); });
}
QColor ColorSet::windowBackground() const
{
    return read([] { return SystemColor::adaptive(QColor(236, 236, 236), QColor(50, 50, 50)); });
}
QColor ColorSet::red() const
{
    return read([] { return SystemColor::adaptive(QColor(255, 59, 48), QColor(255, 69, 58)); });
}
bool ColorSet::isDark() const
{
    // A forced set reports its forced value; otherwise this asks for the current system
    // appearance.
    return m_forcedDark ? *m_forcedDark : SystemColor::current() == SystemColor::Appearance::dark;
}

Colors::Colors(QObject *parent)
    : ColorSet(std::nullopt, parent)
    , m_dark(true, this)
{
    AppStore *store = &NabrioApp::store();
    connect(store, &AppStore::appearanceChanged, this, &Colors::announceChange);
    // Listens on the session bus for the desktop portal's setting changes, from any sender.
    QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
        SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
}

Colors &Colors::shared()
{
    // Made once, on first call, and parented to the application object, so it lives until that
    // object goes.
    static Colors *const instance = new Colors(QCoreApplication::instance());
    return *instance;
}

Colors *Colors::create(QQmlEngine *, QJSEngine *)
{
    Colors *colors = &shared();
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(colors, QQmlEngine::CppOwnership);
    return colors;
}

void Colors::announceChange()
{
    Q_EMIT changed();
    // The dark set emits too, so bindings reached through Colors.dark also read again.
    Q_EMIT m_dark.changed();
}

void Colors::portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &)
{
    // Only the appearance group's color-scheme key matters; other portal settings are ignored.
    if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
        return;
    // Runs before the announcement, so the bindings that read again already see its effect.
    SystemColor::forgetSystemAppearance();
    announceChange();
}
