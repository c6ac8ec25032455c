/*
 * Checks that the QML engine prepared by NabrioApp exposes AppStore as the same object that
 * NabrioApp::store() returns, so writes and change notifications cross between QML and C++.
 * initTestCase installs an in-memory keychain and builds one engine, which both tests share.
 * cleanupTestCase tears these down in reverse order. Each test compiles a small inline QML probe,
 * changes state on one side and reads it back on the other.
 */
#include "app/Application.h"

#include "TestEnvironment.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

class StoreSingletonTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // The store is registered as one instance, which belongs to one engine.
    std::unique_ptr<QQmlEngine> m_engine;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before the engine exists and removed only after it is destroyed, so the
        // engine's whole lifetime runs against the in-memory backend.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        m_engine = std::make_unique<QQmlEngine>();
        NabrioApp::prepareEngine(*m_engine);
    }
    void cleanupTestCase()
    {
        m_engine.reset();
        Keychain::setBackend(nullptr);
        // Restores the process-wide language that bindingsOfTextsFollowTheLanguage changes by
        // flipping the stored settings.
        Localized::setCurrent(AppLanguage::system);
    }

    void qmlReadsAndWritesTheOneStore()
    {
        QQmlComponent component(m_engine.get());
        // The probe's section property is a binding on AppStore.section, and show writes the store
        // back from JavaScript.
        component.setData("import QtQml\nimport Nabrio\nQtObject { property string section: AppStore.section;"
                          " function show(name) { AppStore.section = name } }",
            QUrl::fromLocalFile(m_data.path() + QStringLiteral("/Probe.qml")));
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        // A fresh store starts on the playlists section.
        QCOMPARE(probe->property("section").toString(), QStringLiteral("playlists"));
        // An untyped QML function parameter arrives as a QVariant, so the argument has to be
        // passed as one.
        QMetaObject::invokeMethod(probe.get(), "show", Q_ARG(QVariant, QStringLiteral("movies")));
        QCOMPARE(NabrioApp::store().section(), AppSection::movies);
        // The binding re-reads the store after the C++ side changed, which proves the change was
        // notified and not only stored.
        QCOMPARE(probe->property("section").toString(), QStringLiteral("movies"));
    }

    void bindingsOfTextsFollowTheLanguage()
    {
        Localized::setSystemLanguagesForTesting(QStringList { QStringLiteral("es-ES") });
        QQmlComponent component(m_engine.get());
        // A text binding that reads the language revision is worked out again when it changes.
        component.setData("import QtQml\nimport Nabrio\nQtObject { property var seen: [];"
                          " property int shown: { seen.push(AppStore.languageRevision); return seen.length } }",
            QUrl::fromLocalFile(m_data.path() + QStringLiteral("/Texts.qml")));
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        // The binding has run once, at creation, so seen holds one entry.
        QCOMPARE(probe->property("shown").toInt(), 1);

        AppSettings settings = NabrioApp::store().settings();
        // Flipping between English and Spanish guarantees a real change whatever the stored
        // language was, for example English becomes Spanish.
        settings.language = settings.language == AppLanguage::english ? AppLanguage::spanish : AppLanguage::english;
        NabrioApp::store().setSettings(settings);
        // One language change bumps the revision once, so the binding runs a second time and seen
        // has two entries.
        QCOMPARE(probe->property("shown").toInt(), 2);
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }
};

int main(int argc, char *argv[])
{
    NabrioApp::prepareProcess();
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    QApplication app(argc, argv);
    StoreSingletonTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storesingleton.moc"
