// Qt Quick Tests of the module's components: every tests/app/qml/tst_*.qml file.
#include "PanelSamples.h"
#include "GuideTestHooks.h"
#include "HomeTestHooks.h"
#include "QmlTestHooks.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "app/settings/CacheSettingsModel.h"
#include "foundation/Keychain.h"

#include <QQmlEngine>
#include <QtQuickTest>

// QUICK_TEST_MAIN_WITH_SETUP creates this object and calls its slots: applicationAvailable once
// the application exists, qmlEngineAvailable for the engine of each QML test file, and
// cleanupTestCase at the end.
class Setup : public QObject
{
    Q_OBJECT
public:
    // Runs before the application object exists, so only process-wide preparation belongs here.
    Setup()
    {
        NabrioApp::prepareProcess();
        QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        // The in-memory keychain is set before the store is built.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        CacheSettingsModel::timerSource() = m_timers.factory();
        // The hooks share m_timers, so QML tests advance the same manual timers the store and
        // cache settings use.
        m_hooks = std::make_unique<QmlTestHooks>(&m_timers);
        m_samples = std::make_unique<PanelSamples>();
        m_guide = std::make_unique<GuideTestHooks>();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        NabrioApp::prepareEngine(*engine);
        // One instance of each singleton serves every engine, so any state a QML test file leaves
        // in them carries over to the next file.
        qmlRegisterSingletonInstance("NabrioTest", 1, 0, "TestHooks", m_hooks.get());
        qmlRegisterSingletonInstance("NabrioTest", 1, 0, "PanelSamples", m_samples.get());
        qmlRegisterSingletonInstance("NabrioTest", 1, 0, "TestGuide", m_guide.get());
        qmlRegisterSingletonInstance("NabrioTest", 1, 0, "TestHome", &m_home);
    }
    void cleanupTestCase()
    {
        // Detaches the store from the application before the members that own it are destroyed.
        NabrioApp::useStore(nullptr);
    }

private:
    TestDataFolder m_data;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QmlTestHooks> m_hooks;
    std::unique_ptr<PanelSamples> m_samples;
    std::unique_ptr<GuideTestHooks> m_guide;
    HomeTestHooks m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(nabrio_qml, Setup)

#include "tst_qml.moc"
