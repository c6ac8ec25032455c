/*
 * Tests StreamInspectorModel, which turns a StreamStats sample and some display flags into
 * labelled rows: maps holding label, value and tone, grouped into signal, video, audio and
 * connection sections. It also tests the SignalMeterRules functions for bars, tones, tooltips and
 * bar heights. rowOf and allRows find rows by their visible label, so the language must be fixed.
 * init sets Spanish before every test, and only textsFollowTheLanguage switches to English.
 * Data-driven tests pin the thresholds at which a value turns orange and the size flags that
 * decide the speed row and the top spacer.
 */
#include "SignalMeterRules.h"
#include "StreamInspectorModel.h"

#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

namespace {

// present tells a row that is missing from a row whose value or tone is empty.
struct Row {
    QString value;
    QString tone;
    bool present = false;
};

// Returns the first row whose label matches. When none matches it returns a default Row with
// present false, as for "Caudal declarado" when no bitrate is declared.
Row rowOf(const QVariantList &rows, const QString &label)
{
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        if (map.value(QStringLiteral("label")).toString() == label)
            return {map.value(QStringLiteral("value")).toString(), map.value(QStringLiteral("tone")).toString(), true};
    }
    return {};
}

QVariantList allRows(const StreamInspectorModel &model)
{
    // Sections are joined in display order, so rowOf over this list finds a label whichever
    // section it lives in.
    return model.signalRows() + model.videoRows() + model.audioRows() + model.connectionRows();
}

} // namespace

class StreamInspectorModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test, because textsFollowTheLanguage leaves the process in English.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanupTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    // A model that never received stats shows the default, all-zero sample.
    void zeroSampleShowsMeasuringAndDashes()
    {
        StreamInspectorModel model;
        model.setEngineLabel(QStringLiteral("GStreamer"));
        QCOMPARE(model.qualityTitle(), signalQualityTitle(SignalQuality::unknown));
        QCOMPARE(model.qualityTone(), QStringLiteral("secondary"));
        QCOMPARE(rowOf(model.signalRows(), QStringLiteral("Fluidez")).value, QStringLiteral("midiendo…"));
        // Compared against StreamStats' own text, so the test does not depend on how an empty
        // bitrate is formatted.
        QCOMPARE(rowOf(model.signalRows(), QStringLiteral("Caudal real")).value, StreamStats().bitrateText());
        QVERIFY(!rowOf(model.signalRows(), QStringLiteral("Caudal declarado")).present);
        QCOMPARE(rowOf(model.signalRows(), QStringLiteral("Búfer")).value, QStringLiteral("0.0 s"));
        QCOMPARE(rowOf(model.signalRows(), QStringLiteral("Cortes")).value, QStringLiteral("0"));
        QCOMPARE(rowOf(model.videoRows(), QStringLiteral("Cuadros perdidos")).value, QStringLiteral("0"));
        QCOMPARE(rowOf(model.connectionRows(), QStringLiteral("Descarga")).value, StreamStats().transferredText());
        QCOMPARE(rowOf(model.connectionRows(), QStringLiteral("Tipo")).value, QStringLiteral("Bajo demanda"));
        // These labels have a default value of their own. Every other row of a zero sample must
        // read as a dash.
        const QStringList own{QStringLiteral("Motor"), QStringLiteral("Fluidez"), QStringLiteral("Caudal real"),
                              QStringLiteral("Búfer"), QStringLiteral("Cortes"), QStringLiteral("Cuadros perdidos"),
                              QStringLiteral("Descarga"), QStringLiteral("Tipo")};
        for (const QVariant &row : allRows(model)) {
            const QVariantMap map = row.toMap();
            if (!own.contains(map.value(QStringLiteral("label")).toString()))
                QCOMPARE(map.value(QStringLiteral("value")).toString(), QStringLiteral("—"));
        }
        // Nothing in a zero sample is highlighted: every tone is empty.
        for (const QVariant &row : allRows(model))
            QCOMPARE(row.toMap().value(QStringLiteral("tone")).toString(), QString());
    }

    void unknownBufferShowsADash()
    {
        StreamStats stats;
        // The unknown flag wins over the 0.0 s reading that a zero buffer would otherwise show.
        stats.bufferUnknown = true;
        StreamInspectorModel model;
        model.setStats(stats);
        QCOMPARE(rowOf(model.signalRows(), QStringLiteral("Búfer")).value, QStringLiteral("—"));
    }

    void highlights_data()
    {
        QTest::addColumn<double>("playbackRate");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<int>("stalls");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tone");
        // A rate above real time is shown capped at 100 %. Smoothness turns orange somewhere
        // between 0.95 and 0.89. Dropped frames turn orange above 30, and a single stall is
        // already orange.
        QTest::newRow("faster than real time") << 1.3 << 0 << 0 << "Fluidez" << "100 %" << "";
        QTest::newRow("95 per cent plain") << 0.95 << 0 << 0 << "Fluidez" << "95 %" << "";
        QTest::newRow("89 per cent orange") << 0.89 << 0 << 0 << "Fluidez" << "89 %" << "orange";
        QTest::newRow("30 dropped plain") << 0.0 << 30 << 0 << "Cuadros perdidos" << "30" << "";
        QTest::newRow("31 dropped orange") << 0.0 << 31 << 0 << "Cuadros perdidos" << "31" << "orange";
        QTest::newRow("one stall orange") << 0.0 << 0 << 1 << "Cortes" << "1" << "orange";
    }

    void highlights()
    {
        QFETCH(double, playbackRate);
        QFETCH(int, dropped);
        QFETCH(int, stalls);
        QFETCH(QString, label);
        StreamStats stats;
        stats.playbackRate = playbackRate;
        stats.droppedFrames = dropped;
        stats.stalls = stalls;
        StreamInspectorModel model;
        model.setStats(stats);
        // Searches every section, because the labels in the table come from different sections.
        const Row row = rowOf(allRows(model), label);
        QVERIFY(row.present);
        QTEST(row.value, "value");
        QTEST(row.tone, "tone");
    }

    void declaredBitrateRowOnlyWhenDeclared()
    {
        StreamStats stats;
        // 4 240 000 bits per second is shown with one decimal as 4.2 Mb/s.
        stats.indicatedBitrate = 4'240'000;
        StreamInspectorModel model;
        model.setStats(stats);
        QCOMPARE(rowOf(model.signalRows(), QStringLiteral("Caudal declarado")).value, QStringLiteral("4.2 Mb/s"));
    }

    void audioOnlyHasNoVideoSectionAndARadioTitle()
    {
        StreamStats stats;
        stats.isAudioOnly = true;
        StreamInspectorModel model;
        // Before any stats arrive the model assumes video and uses the plain audio title.
        QCOMPARE(model.audioTitle(), QStringLiteral("AUDIO"));
        QVERIFY(model.showsVideo());
        model.setStats(stats);
        QVERIFY(!model.showsVideo());
        QCOMPARE(model.audioTitle(), QStringLiteral("AUDIO (RADIO)"));
    }

    void speedRowAndSpacerFollowTheSize_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("theater");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("speedRow");
        QTest::addColumn<bool>("spacer");
        // The speed row shows unless the model is compact. The top spacer shows only when the
        // model is not compact and is in theatre or full screen.
        QTest::newRow("full, windowed") << false << false << false << true << false;
        QTest::newRow("full, theatre") << false << true << false << true << true;
        QTest::newRow("full, full screen") << false << false << true << true << true;
        QTest::newRow("compact, theatre and full screen") << true << true << true << false << false;
    }

    void speedRowAndSpacerFollowTheSize()
    {
        QFETCH(bool, compact);
        QFETCH(bool, theater);
        QFETCH(bool, fullScreen);
        StreamInspectorModel model;
        // Without a probe the speed row never shows (see noAddressNoSpeedRow), so each row sets it
        // first to isolate the size flags.
        model.setHasProbe(true);
        model.setCompact(compact);
        model.setTheater(theater);
        model.setFullScreen(fullScreen);
        QTEST(model.showsSpeedRow(), "speedRow");
        QTEST(model.showsTopSpacer(), "spacer");
    }

    void noAddressNoSpeedRow()
    {
        StreamInspectorModel model;
        QVERIFY(!model.showsSpeedRow());
    }

    void textsFollowTheLanguage()
    {
        StreamInspectorModel model;
        model.setIsLive(true);
        // Changing the current language alone is not what the test relies on. The new revision is
        // what makes the model re-read its texts, and the spy proves it emits inputsChanged
        // exactly once for that.
        QSignalSpy spy(&model, &StreamInspectorModel::inputsChanged);
        Localized::setCurrent(AppLanguage::english);
        model.setLanguageRevision(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model.signalTitle(), QStringLiteral("SIGNAL"));
        QCOMPARE(rowOf(model.connectionRows(), QStringLiteral("Type")).value, QStringLiteral("Live"));
        QCOMPARE(rowOf(model.signalRows(), QStringLiteral("Smoothness")).value, QStringLiteral("measuring…"));
    }

    void longValueKeepsItsRow()
    {
        StreamStats stats;
        // A 2000-character address is kept whole in its row.
        stats.serverAddress = QString(2000, QLatin1Char('a'));
        StreamInspectorModel model;
        model.setStats(stats);
        QCOMPARE(rowOf(model.connectionRows(), QStringLiteral("Servidor")).value.size(), 2000);
    }

    void meterLightsBarsUpToTheRank_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("lit");
        QTest::addColumn<QString>("tone");
        // Quality ranks 0 to 4 light that many of the four bars. The tone runs from secondary
        // through red, orange and yellow to green.
        QTest::newRow("unknown") << 0 << 0 << "secondary";
        QTest::newRow("poor") << 1 << 1 << "red";
        QTest::newRow("fair") << 2 << 2 << "orange";
        QTest::newRow("good") << 3 << 3 << "yellow";
        QTest::newRow("excellent") << 4 << 4 << "green";
    }

    void meterLightsBarsUpToTheRank()
    {
        QFETCH(int, quality);
        QFETCH(int, lit);
        // A bar is lit exactly when its index is at most the quality: quality 2 lights bars 1 and
        // 2 and leaves 3 and 4 dark.
        for (int bar = 1; bar <= 4; ++bar)
            QCOMPARE(SignalMeterRules::isLit(bar, quality), bar <= lit);
        QTEST(SignalMeterRules::tone(quality), "tone");
        // The tooltip is a fixed Spanish prefix followed by the quality's title.
        QCOMPARE(SignalMeterRules::toolTip(quality),
                 QStringLiteral("Calidad de la señal: ") + signalQualityTitle(SignalQuality(quality)));
    }

    void meterBarSizes()
    {
        // Only the first and fourth bars are pinned, both at normal and at compact size.
        QCOMPARE(SignalMeterRules::barHeight(1, false), 10.0);
        QCOMPARE(SignalMeterRules::barHeight(4, false), 19.0);
        QCOMPARE(SignalMeterRules::barHeight(1, true), 7.2);
        QCOMPARE(SignalMeterRules::barHeight(4, true), 13.8);
    }
};

QTEST_MAIN(StreamInspectorModelTest)

#include "tst_streaminspectormodel.moc"
