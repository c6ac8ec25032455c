#pragma once

#include "ManualTimers.h"
#include "app/Application.h"
#include "app/Colors.h"
#include "foundation/Localized.h"
#include "model/Palette.h"
#include "store/AppStore.h"

#include <QObject>

// What QML tests may change that the user changes elsewhere: the settings, the desktop's colour
// scheme, the store's timers. Registered only by the test runner, as the singleton TestHooks.
class QmlTestHooks : public QObject
{
    Q_OBJECT
public:
    explicit QmlTestHooks(ManualTimers *timers, QObject *parent = nullptr)
        : QObject(parent)
        , m_timers(timers)
    {
    }

    // "spanish", "english" or "system".
    Q_INVOKABLE void setLanguage(const QString &raw)
    {
        AppSettings settings = NabrioApp::store().settings();
        settings.language = appLanguageFromRaw(raw).value_or(AppLanguage::system);
        NabrioApp::store().setSettings(settings);
    }
    // "light", "dark" or "system".
    Q_INVOKABLE void setAppearance(const QString &raw)
    {
        AppSettings settings = NabrioApp::store().settings();
        settings.appearance = appearanceModeFromRaw(raw).value_or(AppearanceMode::system);
        NabrioApp::store().setSettings(settings);
    }
    // The desktop switches its colour scheme and the portal says so on the bus.
    Q_INVOKABLE void desktopSchemeChanges(bool dark)
    {
        SystemColor::setSystemAppearanceReaderForTesting([dark] {
            return std::optional(dark ? SystemColor::Appearance::dark : SystemColor::Appearance::light);
        });
        Colors::shared().portalSettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
            QDBusVariant(QVariant(dark ? 1u : 2u)));
    }
    // Fires every running timer the store made, as if their time ran out.
    Q_INVOKABLE void fireStoreTimers()
    {
        for (ManualTimer *timer : m_timers->made)
            timer->fire();
    }

private:
    ManualTimers *m_timers;
};
