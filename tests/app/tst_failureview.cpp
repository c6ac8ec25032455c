/*
 * Checks the model behind the playback failure panel and the model behind the install-VLC panel,
 * against Spanish and English texts. FailureViewModel tests build a PlaybackFailure through
 * failureWith, then check how technical keys are shown, the plain-text report layout, which
 * buttons and sections appear in compact or full size, and that copying replaces the clipboard.
 * One test runs a stream probe against a local fake panel, diagnoses the 404 with FailureBuilder,
 * and checks that the copied report keeps the status code but not the account credentials.
 * InstallVLCModel tests cover container naming, the localized explanation, compact steps and the
 * copied install command. The language is reset to Spanish before each test because some tests
 * switch to English.
 */
#include "FailureViewModel.h"
#include "InstallVLCModel.h"

#include "FakePanel.h"
#include "TestServer.h"
#include "foundation/Localized.h"
#include "playback/FailureBuilder.h"
#include "playback/StreamProbe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QVariantMap>

namespace {

// Uses a fixed Spanish headline and summary, so report tests can compare whole texts. Callers vary
// only the technical entries, the format-switch flag and the suggestions.
PlaybackFailure failureWith(const QMap<QString, QString> &technical, bool canSwitchFormat = false,
                            const QStringList &suggestions = {})
{
    PlaybackFailure failure;
    failure.headline = QStringLiteral("No se pudo abrir el canal");
    failure.summary = QStringLiteral("El servidor no respondió.");
    failure.suggestions = suggestions;
    failure.technical = technical;
    failure.canSwitchFormat = canSwitchFormat;
    return failure;
}

} // namespace

class FailureViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    // Restores Spanish after the last test, since two tests switch to English and init runs only
    // before each test.
    void cleanupTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void displayKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        // Only the text up to and including the first full stop followed by a space is cut.
        // Without that pair the key is shown whole.
        QTest::newRow("numbered") << "10. Error del motor" << "Error del motor";
        QTest::newRow("without full stop and space") << "Servidor" << "Servidor";
        QTest::newRow("cut after the first only") << "2. Dirección. Final. Otra" << "Dirección. Final. Otra";
        QTest::newRow("full stop without space") << "3.Código" << "3.Código";
    }

    void displayKey()
    {
        QFETCH(QString, key);
        QTEST(FailureViewModel::displayKey(key), "shown");
        // The report's last line must be the shown key, a colon and the value, so the report uses
        // the same key form as the view.
        const QString report = FailureViewModel::report(failureWith({{key, QStringLiteral("v")}}));
        QFETCH(QString, shown);
        QVERIFY(report.endsWith(QLatin1Char('\n') + shown + QStringLiteral(": v")));
    }

    void buttonsPerSize_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("canSwitch");
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<bool>("formatButton");
        // Eight rows. The format button needs both the failure's canSwitchFormat and a switch
        // action, whatever the size.
        for (bool compact : {false, true})
            for (bool canSwitch : {false, true})
                for (bool hasAction : {false, true})
                    QTest::addRow("%s, canSwitch %d, action %d", compact ? "compact" : "full", canSwitch, hasAction)
                        << compact << canSwitch << hasAction << (canSwitch && hasAction);
    }

    void buttonsPerSize()
    {
        QFETCH(bool, compact);
        QFETCH(bool, canSwitch);
        QFETCH(bool, hasAction);
        FailureViewModel model;
        model.setFailure(failureWith({}, canSwitch, {QStringLiteral("Prueba otra vez.")}));
        model.setCompact(compact);
        model.setHasSwitchAction(hasAction);
        QTEST(model.showsSwitchFormat(), "formatButton");
        // Compact size hides the details button, the suggestions and the technical section, the
        // last even after setShowTechnical(true).
        QCOMPARE(model.showsDetailsButton(), !compact);
        QCOMPARE(model.showsSuggestions(), !compact);
        model.setShowTechnical(true);
        QCOMPARE(model.showsTechnicalSection(), !compact);
    }

    void noSuggestionsNoBox()
    {
        FailureViewModel model;
        model.setFailure(failureWith({}));
        QVERIFY(!model.showsSuggestions());
    }

    void detailsButtonTogglesItsText()
    {
        FailureViewModel model;
        QCOMPARE(model.detailsButtonText(), QStringLiteral("Detalles técnicos"));
        model.toggleTechnical();
        QVERIFY(model.showsTechnicalSection());
        QCOMPARE(model.detailsButtonText(), QStringLiteral("Ocultar detalles"));
        model.toggleTechnical();
        QCOMPARE(model.detailsButtonText(), QStringLiteral("Detalles técnicos"));
    }

    void reportWithoutLinesHasThreeLineFeeds()
    {
        const QString report = FailureViewModel::report(failureWith({}));
        // With no technical entries the report is heading, headline and summary, each ended by a
        // line feed, so there are exactly three.
        QCOMPARE(report.count(QLatin1Char('\n')), 3);
        QCOMPARE(report, QStringLiteral("Nabrio IPTV Player — informe de error\nNo se pudo abrir el canal\nEl servidor no respondió.\n"));
    }

    void emptyHeadlineKeepsItsLine()
    {
        PlaybackFailure failure = failureWith({{QStringLiteral("1. Dirección"), QStringLiteral("http://h/x")}});
        failure.headline.clear();
        // An empty headline still leaves its empty line. A technical entry adds an empty
        // separating line and ends the text without a trailing line feed, which gives five parts.
        const QStringList lines = FailureViewModel::report(failure).split(QLatin1Char('\n'));
        QCOMPARE(lines, (QStringList{QStringLiteral("Nabrio IPTV Player — informe de error"), QString(),
                                     QStringLiteral("El servidor no respondió."), QString(), QStringLiteral("Dirección: http://h/x")}));
    }

    void reportHeadingFollowsTheLanguage()
    {
        Localized::setCurrent(AppLanguage::english);
        QVERIFY(FailureViewModel::report(failureWith({})).startsWith(QStringLiteral("Nabrio IPTV Player — error report\n")));
    }

    void copyingTwiceReplaces()
    {
        FailureViewModel model;
        model.setFailure(failureWith({{QStringLiteral("1. Dirección"), QStringLiteral("http://h/x")}}));
        // The preset text shows that copying overwrites the clipboard, and copying twice leaves
        // one report rather than two joined together.
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        model.copyReport();
        model.copyReport();
        QCOMPARE(QGuiApplication::clipboard()->text(), FailureViewModel::report(model.failure()));
    }

    void markupAndLongValuesStayText()
    {
        FailureViewModel model;
        // Markup stays literal in the headline and in technical values, and a 2000-character value
        // arrives uncut in the map's value entry.
        PlaybackFailure failure = failureWith({{QStringLiteral("1. Servidor"), QStringLiteral("<img src=x onerror=1>")},
                                               {QStringLiteral("2. Cuerpo"), QString(2000, QLatin1Char('z'))}});
        failure.headline = QStringLiteral("<b>negrita</b>");
        model.setFailure(failure);
        QCOMPARE(model.headline(), QStringLiteral("<b>negrita</b>"));
        const QVariantList rows = model.technicalRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("<img src=x onerror=1>"));
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("value")).toString().size(), 2000);
    }

    void panelStreamNotFoundCopiesNoCredentials()
    {
        TestServer server;
        QVERIFY(server.start());
        FakePanel panel; // no media folder: every stream address answers 404
        panel.install(server);
        // The address carries the panel's username and password in its path, so the credentials
        // enter both the probe and the error description.
        const QUrl url = server.url(QStringLiteral("/movie/%1/%2/%3.mp4")
                                        .arg(panel.options().username, panel.options().password, FakePanel::movieStreamID(0)));
        QFuture<ProbeResult> probing = StreamProbe::run(url, QStringLiteral("VLC/3.0.20 LibVLC/3.0.20"));
        // The probe runs asynchronously, and the test waits at most 10000 ms before reading its
        // result.
        QVERIFY(QTest::qWaitFor([&probing] { return probing.isFinished(); }, 10000));
        QCOMPARE(probing.result().statusCode, std::optional<int>(404));

        PlaybackRequest request;
        request.url = url;
        request.isLive = false;
        PlaybackErrorContext context;
        context.errorDescription = QStringLiteral("Not Found (%1)").arg(url.toString());
        // The error description embeds the full address with its credentials. The copied report
        // must still show 404 but contain neither credential.
        const PlaybackFailure failure
            = FailureBuilder::diagnose(request, context, probing.result(), LiveFormat::hls, false, PlaybackEngineKind::avkit);
        FailureViewModel model;
        model.setFailure(failure);
        model.copyReport();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.contains(QStringLiteral("404")));
        QVERIFY2(!copied.contains(panel.options().username), qPrintable(copied));
        QVERIFY2(!copied.contains(panel.options().password), qPrintable(copied));
    }

    void installContainer_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("container");
        // Extensions are lower-cased and the query is ignored. A path without an extension falls
        // back to the Spanish words "este formato".
        QTest::newRow("upper case") << "http://h/movie/u/p/1.MKV" << ".mkv";
        QTest::newRow("query does not count") << "http://h/film.avi?token=a.b" << ".avi";
        QTest::newRow("no extension") << "http://h/live/u/p/12" << "este formato";
    }

    void installContainer()
    {
        QFETCH(QString, url);
        QTEST(InstallVLCModel::containerOf(QUrl(url)), "container");
    }

    void installExplanationNamesTheContainer()
    {
        InstallVLCModel model;
        model.setUrl(QUrl(QStringLiteral("http://h/a.MKV")));
        QVERIFY(model.explanation().startsWith(QStringLiteral("GStreamer no sabe abrir contenedores .mkv. No es cosa")));
        Localized::setCurrent(AppLanguage::english);
        // After the switch to English, the model is told through setLanguageRevision before the
        // English explanation is read.
        model.setLanguageRevision(1);
        QVERIFY2(model.explanation().contains(QStringLiteral(".mkv. It's not your account")), qPrintable(model.explanation()));
        QVERIFY(!model.explanation().contains(QStringLiteral("Ctrl+B")));
    }

    void installCompactHasNoSteps()
    {
        InstallVLCModel model;
        // Steps show in full size and disappear once the model is compact.
        QVERIFY(model.showsSteps());
        model.setCompact(true);
        QVERIFY(!model.showsSteps());
    }

    void installStepsTalkToWhoRunsTheProgram()
    {
        InstallVLCModel model;
        QString all;
        // The texts of all steps before and after the command are joined, so the word checks cover
        // both lists.
        for (const QVariant &step : model.stepsBeforeCommand() + model.stepsAfterCommand())
            all += step.toMap().value(QStringLiteral("text")).toString() + QLatin1Char(' ');
        for (const QString &word : {QStringLiteral("CMake"), QStringLiteral("compila"), QStringLiteral("Ctrl+B"), QStringLiteral("-dev")})
            QVERIFY2(!all.contains(word), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("vuelve a abrirlo")));
    }

    void installPanelOnlyWhenLibVLCCannotStart()
    {
        // libVLC starts on the machines the tests run on: the panel never stands in for a player.
        QVERIFY(!InstallVLCModel::isNeeded());
    }

    void installCopiesTheCommand()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        // Called as a static function twice. The clipboard must hold the single command, replacing
        // the earlier text.
        InstallVLCModel::copyCommand();
        InstallVLCModel::copyCommand();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sudo apt-get install libvlc5 libvlc-bin vlc-plugin-base"));
    }
};

// QTEST_MAIN builds a GUI application, which the clipboard tests need.
QTEST_MAIN(FailureViewTest)

#include "tst_failureview.moc"
