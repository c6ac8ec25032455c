#pragma once

#include "../store/StoreTestSupport.h"

#include "app/Application.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "foundation/Redaction.h"

#include <memory>

// A desktop whose file chooser answers what the test says, and remembers what it was asked and
// every address it was told to open.
class ScriptedPlatform final : public PlatformServices
{
public:
    std::optional<QString> answer;
    QString askedTitle;
    QStringList askedFilters;
    QList<QUrl> opened;

    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }

    std::optional<QString> chooseFile(const QString &title, const QStringList &nameFilters) override
    {
        askedTitle = title;
        askedFilters = nameFilters;
        return answer;
    }
};

// A real store on the process's temporary data folder, with a keyring in memory and timers that
// never fire by themselves; a new one for every test function.
class EditorStore
{
public:
    EditorStore()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        // Texts are compared in Spanish, whatever the machine's language.
        Localized::setSystemLanguagesForTesting(QStringList { QStringLiteral("es-ES") });
        StoreTest::clearDataFolder();
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
    }
    ~EditorStore()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }
    AppStore &store() { return *m_store; }

private:
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
};
