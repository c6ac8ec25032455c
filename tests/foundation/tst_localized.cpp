#include "foundation/EnglishTable.h"
#include "foundation/Localized.h"

#include <QSet>
#include <QTest>

#include <thread>

class LocalizedTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        Localized::setCurrent(AppLanguage::system);
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }

    void systemLanguageRule_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("spanish");
        QTest::newRow("es-419") << QStringList{"es-419", "en-US"} << true;
        QTest::newRow("ES-es") << QStringList{"ES-es"} << true;
        QTest::newRow("eu") << QStringList{"eu", "es-ES"} << false;
        QTest::newRow("en-GB") << QStringList{"en-GB"} << false;
        QTest::newRow("empty list") << QStringList{} << true;
    }

    void systemLanguageRule()
    {
        QFETCH(QStringList, languages);
        QFETCH(bool, spanish);
        Localized::setSystemLanguagesForTesting(languages);
        Localized::setCurrent(AppLanguage::system);
        QCOMPARE(L("Ajustes"), spanish ? QStringLiteral("Ajustes") : QStringLiteral("Settings"));
    }

    void forcedLanguagesIgnoreTheSystem()
    {
        Localized::setSystemLanguagesForTesting(QStringList{"en-GB"});
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(L("Ajustes"), QStringLiteral("Ajustes"));
        Localized::setSystemLanguagesForTesting(QStringList{"es-ES"});
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(L("Ajustes"), QStringLiteral("Settings"));
    }

    void missingTextsStayInSpanish_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("category name") << QStringLiteral("Deportes HD");
        QTest::newRow("trailing blank") << QStringLiteral("Ajustes ");
        QTest::newRow("other case") << QStringLiteral("ajustes");
    }

    void missingTextsStayInSpanish()
    {
        QFETCH(QString, text);
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(L(text), text);
    }

    void rawValuesRoundTrip()
    {
        for (AppLanguage language : {AppLanguage::system, AppLanguage::spanish, AppLanguage::english})
            QCOMPARE(appLanguageFromRaw(appLanguageRaw(language)), std::optional<AppLanguage>(language));
        QCOMPARE(appLanguageFromRaw(QStringLiteral("English")), std::nullopt);
        QCOMPARE(appLanguageFromRaw(QString()), std::nullopt);
    }

    void currentIsSafeToReadFromOtherThreads()
    {
        Localized::setCurrent(AppLanguage::english);
        QString fromThread;
        std::thread worker([&] { fromThread = L("Ajustes"); });
        worker.join();
        QCOMPARE(fromThread, QStringLiteral("Settings"));
    }
};

QTEST_GUILESS_MAIN(LocalizedTest)
#include "tst_localized.moc"
