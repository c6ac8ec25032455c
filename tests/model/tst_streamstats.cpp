/*
 * Checks how StreamStats turns raw playback figures into display text and overlay rows, how
 * StreamVariant builds labels and hashes, and how SignalQuality maps to integers and titles. The
 * init slot switches to Spanish before each test and cleanup switches back to the system language
 * after it, so every expected row key, title and fallback label here assumes Spanish unless a test
 * changes the language itself. The helpers build stats that carry only a resolution and pick rows
 * out of a nerdLines result by key.
 */
#include "foundation/Localized.h"
#include "model/SignalQuality.h"
#include "model/StreamStats.h"
#include "model/StreamVariant.h"

#include <QSet>
#include <QTest>

namespace {

// Only the resolution is set; every other figure keeps its default, so the tests isolate
// resolutionText and qualityLabel.
StreamStats withResolution(double width, double height)
{
    StreamStats stats;
    stats.resolution = QSizeF(width, height);
    return stats;
}

// Returns the value of the first row with this key, or "<missing>" so that an absent row fails a
// comparison instead of matching an empty or dash value.
QString valueOf(const QList<TechnicalLine> &lines, const QString &key)
{
    for (const auto &line : lines) {
        if (line.key == key)
            return line.value;
    }
    return QStringLiteral("<missing>");
}

// Keys come back in row order, so callers can check which rows were emitted and how many.
QStringList keysOf(const QList<TechnicalLine> &lines)
{
    QStringList keys;
    for (const auto &line : lines)
        keys << line.key;
    return keys;
}

} // namespace

class StreamStatsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanup() { Localized::setCurrent(AppLanguage::system); }

    // A default-built StreamStats has no resolution and no quality label, shows dashes for bitrate
    // and transfer, and starts at SignalQuality::unknown.
    void freshStatsShowNoFigures()
    {
        const StreamStats stats;
        QCOMPARE(stats.resolutionText(), std::nullopt);
        QCOMPARE(stats.bitrateText(), QStringLiteral("—"));
        QCOMPARE(stats.transferredText(), QStringLiteral("—"));
        QCOMPARE(stats.qualityLabel(), std::nullopt);
        QCOMPARE(stats.quality, SignalQuality::unknown);
    }

    // 999,999 stays in kb/s and rounds up to "1000 kb/s" rather than switching early; 5,240,000
    // gives one decimal, "5.2 Mb/s"; negative and NaN rates both show a dash.
    void bitrateSwitchesToMegabitsAtOneMillion_data()
    {
        QTest::addColumn<double>("bitrate");
        QTest::addColumn<QString>("text");
        QTest::newRow("just under") << 999'999.0 << QStringLiteral("1000 kb/s");
        QTest::newRow("one million") << 1'000'000.0 << QStringLiteral("1.0 Mb/s");
        QTest::newRow("typical HD") << 5'240'000.0 << QStringLiteral("5.2 Mb/s");
        QTest::newRow("small") << 96'400.0 << QStringLiteral("96 kb/s");
        QTest::newRow("negative") << -5.0 << QStringLiteral("—");
        QTest::newRow("not a number") << std::nan("") << QStringLiteral("—");
    }

    void bitrateSwitchesToMegabitsAtOneMillion()
    {
        QFETCH(double, bitrate);
        QFETCH(QString, text);
        StreamStats stats;
        stats.observedBitrate = bitrate;
        QCOMPARE(stats.bitrateText(), text);
    }

    // Units are binary: 1,073,741,824 is 2^30 and prints with two decimals as "1.00 GB", one byte
    // less prints as "1024.0 MB" with one decimal, and 524,288 is half of 1,048,576. 6,442,450,944
    // is 6 × 2^30, past the 32-bit range.
    void transferredSwitchesToGigabytesAtOneGibibyte_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("one gibibyte") << qint64(1'073'741'824) << QStringLiteral("1.00 GB");
        QTest::newRow("one byte less") << qint64(1'073'741'823) << QStringLiteral("1024.0 MB");
        QTest::newRow("half a mebibyte") << qint64(524'288) << QStringLiteral("0.5 MB");
        QTest::newRow("beyond 32 bits") << qint64(6'442'450'944) << QStringLiteral("6.00 GB");
        QTest::newRow("negative") << qint64(-1) << QStringLiteral("—");
    }

    void transferredSwitchesToGigabytesAtOneGibibyte()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        StreamStats stats;
        stats.transferredBytes = bytes;
        QCOMPARE(stats.transferredText(), text);
    }

    // Heights of 2000 and above read "4K", and 1440 to 1999 read "1440p". 719 still reads "720p"
    // and 500 reads "576p". 499 falls below every step and shows its own height, and 359.9 is
    // truncated to 359, not rounded.
    void qualityLabelFollowsHeightSteps_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("label");
        QTest::newRow("2000") << 2000.0 << QStringLiteral("4K");
        QTest::newRow("1999") << 1999.0 << QStringLiteral("1440p");
        QTest::newRow("1440") << 1440.0 << QStringLiteral("1440p");
        QTest::newRow("1080") << 1080.0 << QStringLiteral("1080p");
        QTest::newRow("719") << 719.0 << QStringLiteral("720p");
        QTest::newRow("500") << 500.0 << QStringLiteral("576p");
        QTest::newRow("499") << 499.0 << QStringLiteral("499p");
        QTest::newRow("fraction dropped") << 359.9 << QStringLiteral("359p");
    }

    void qualityLabelFollowsHeightSteps()
    {
        QFETCH(double, height);
        QFETCH(QString, label);
        // The width is fixed at 1280, so only the height decides the label.
        QCOMPARE(withResolution(1280, height).qualityLabel(), std::optional<QString>(label));
    }

    // Both sides must be non-zero for any text. Fractions are truncated on each side: 853.9 ×
    // 480.4 gives "853×480".
    void resolutionTextNeedsBothSides_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("text");
        QTest::newRow("full HD") << 1920.0 << 1080.0 << QStringLiteral("1920×1080");
        QTest::newRow("fractions dropped") << 853.9 << 480.4 << QStringLiteral("853×480");
        QTest::newRow("no width") << 0.0 << 1080.0 << QString();
        QTest::newRow("no height") << 1920.0 << 0.0 << QString();
    }

    void resolutionTextNeedsBothSides()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, text);
        const auto result = withResolution(width, height).resolutionText();
        // A null QString in the data row stands for an expected std::nullopt.
        QCOMPARE(result, text.isNull() ? std::nullopt : std::optional<QString>(text));
    }

    // A zero height yields no label at all rather than "0p".
    void zeroHeightHasNoQualityLabel()
    {
        QCOMPARE(withResolution(1920, 0).qualityLabel(), std::nullopt);
    }

    // Every row is filled, so the full row order is checked. Position 3725 s is 1 h 2 min 5 s,
    // giving "1:02:05". The playback rate 0.974 prints as "97 %". Buffer 12.34 prints with one
    // decimal and startup 1.234 with two. 10 × 1,048,576 bytes prints as "10.0 MB".
    void nerdLinesOfAFullVideoStream()
    {
        StreamStats stats;
        stats.observedBitrate = 4'800'000;
        stats.indicatedBitrate = 5'000'000;
        stats.stalls = 2;
        stats.droppedFrames = 14;
        stats.bufferedSeconds = 12.34;
        stats.startupSeconds = 1.234;
        stats.transferredBytes = 10 * 1'048'576;
        stats.resolution = QSizeF(1920, 1080);
        stats.frameRate = 25;
        stats.videoCodec = QStringLiteral("H.264");
        stats.audioCodec = QStringLiteral("AAC");
        stats.serverAddress = QStringLiteral("cdn.example.net");
        stats.playbackRate = 0.974;

        // The arguments are the engine name, the live flag, the position in seconds and the
        // quality label. The "Calidad" row echoes that label rather than deriving one from the
        // resolution.
        const auto lines = stats.nerdLines(QStringLiteral("GStreamer"), false, 3725, QStringLiteral("1080p"));
        const QList<TechnicalLine> expected = {
            {QStringLiteral("Motor"), QStringLiteral("GStreamer")},
            {QStringLiteral("Resolución"), QStringLiteral("1920×1080")},
            {QStringLiteral("Calidad"), QStringLiteral("1080p")},
            {QStringLiteral("Códecs"), QStringLiteral("H.264 / AAC")},
            {QStringLiteral("Caudal"), QStringLiteral("4.8 Mb/s")},
            {QStringLiteral("Fluidez"), QStringLiteral("97 %")},
            {QStringLiteral("Declarado"), QStringLiteral("5.0 Mb/s")},
            {QStringLiteral("Cuadros/s"), QStringLiteral("25")},
            {QStringLiteral("Perdidos"), QStringLiteral("14")},
            {QStringLiteral("Búfer"), QStringLiteral("12.3 s")},
            {QStringLiteral("Cortes"), QStringLiteral("2")},
            {QStringLiteral("Arranque"), QStringLiteral("1.23 s")},
            {QStringLiteral("Descargado"), QStringLiteral("10.0 MB")},
            {QStringLiteral("Posición"), QStringLiteral("1:02:05")},
            {QStringLiteral("Servidor"), QStringLiteral("cdn.example.net")},
        };
        QCOMPARE(lines, expected);
    }

    // With defaults, the Declarado, Arranque and Servidor rows are dropped, leaving 12 of the 15
    // rows. The others stay and show a dash, except the buffer, "0.0 s", and the position,
    // "00:00", which has no hour field.
    void nerdLinesLeaveOutRowsWithoutFigures()
    {
        const StreamStats stats;
        const auto lines = stats.nerdLines(QStringLiteral("VLC"), false, 0, QStringLiteral("Auto"));
        const QStringList keys = keysOf(lines);
        QVERIFY(!keys.contains(QStringLiteral("Declarado")));
        QVERIFY(!keys.contains(QStringLiteral("Arranque")));
        QVERIFY(!keys.contains(QStringLiteral("Servidor")));
        QCOMPARE(keys.size(), 12);
        QCOMPARE(valueOf(lines, QStringLiteral("Resolución")), QStringLiteral("—"));
        QCOMPARE(valueOf(lines, QStringLiteral("Códecs")), QStringLiteral("—"));
        QCOMPARE(valueOf(lines, QStringLiteral("Fluidez")), QStringLiteral("—"));
        QCOMPARE(valueOf(lines, QStringLiteral("Cuadros/s")), QStringLiteral("—"));
        QCOMPARE(valueOf(lines, QStringLiteral("Búfer")), QStringLiteral("0.0 s"));
        QCOMPARE(valueOf(lines, QStringLiteral("Posición")), QStringLiteral("00:00"));
    }

    // bufferUnknown overrides the zero buffered seconds, giving a dash in the overlay row and in
    // bufferText alike.
    void unknownBufferShowsADashInTheOverlay()
    {
        StreamStats stats;
        stats.bufferUnknown = true;
        const auto lines = stats.nerdLines(QStringLiteral("GStreamer"), false, 0, QStringLiteral("Auto"));
        QCOMPARE(valueOf(lines, QStringLiteral("Búfer")), QStringLiteral("—"));
        QCOMPARE(stats.bufferText(), QStringLiteral("—"));
    }

    // Audio-only replaces the resolution with "solo audio", and the live flag replaces the
    // position with "en directo". The codec row drops the " / " join when only the audio codec is
    // known, and a rate of 1.7 is shown as "100 %".
    void audioOnlyLiveStreamShowsSoloAudioAndEnDirecto()
    {
        StreamStats stats;
        stats.isAudioOnly = true;
        stats.audioCodec = QStringLiteral("MP3");
        stats.playbackRate = 1.7;
        const auto lines = stats.nerdLines(QStringLiteral("VLC"), true, 500, QStringLiteral("Auto"));
        QCOMPARE(valueOf(lines, QStringLiteral("Resolución")), QStringLiteral("solo audio"));
        QCOMPARE(valueOf(lines, QStringLiteral("Posición")), QStringLiteral("en directo"));
        QCOMPARE(valueOf(lines, QStringLiteral("Códecs")), QStringLiteral("MP3"));
        QCOMPARE(valueOf(lines, QStringLiteral("Fluidez")), QStringLiteral("100 %"));
    }

    // Skipped when the English table lacks the row names. Index 4 is the Caudal row, as in the
    // full Spanish list (Motor, Resolución, Calidad, Códecs, Caudal). With defaults and live set,
    // the last row is the position.
    void nerdLineKeysFollowTheLanguage()
    {
        if (!Localized::english().contains(QStringLiteral("Caudal")))
            QSKIP("the English table has no entry for the statistics rows yet");
        Localized::setCurrent(AppLanguage::english);
        const auto lines = StreamStats().nerdLines(QStringLiteral("VLC"), true, 0, QString());
        QVERIFY(!keysOf(lines).contains(QStringLiteral("Caudal")));
        QCOMPARE(lines.at(4).key, Localized::english().value(QStringLiteral("Caudal")));
        // The live marker is not translated.
        QCOMPARE(lines.last().value, QStringLiteral("en directo"));
    }

    // With neither figure, the label falls back to "Calidad " plus the id. Height alone gives
    // "720p" and peak alone gives Mb/s. Both are joined with " · ".
    void variantLabels_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("peak");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing known") << 0 << 0.0 << QStringLiteral("Calidad v3");
        QTest::newRow("height only") << 720 << 0.0 << QStringLiteral("720p");
        QTest::newRow("bit rate only") << 0 << 2'500'000.0 << QStringLiteral("2.5 Mb/s");
        QTest::newRow("both") << 1080 << 5'200'000.0 << QStringLiteral("1080p · 5.2 Mb/s");
    }

    void variantLabels()
    {
        QFETCH(int, height);
        QFETCH(double, peak);
        QFETCH(QString, label);
        // Aggregate order is id, height, width, peak, as the width change in
        // variantsAreHashedByEveryField shows.
        const StreamVariant variant{QStringLiteral("v3"), height, 0, peak};
        QCOMPARE(variant.label(), label);
    }

    // The fallback prefix stays Spanish even with English selected.
    void variantFallbackLabelIsNotTranslated()
    {
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE((StreamVariant{QStringLiteral("7"), 0, 0, 0}).label(), QStringLiteral("Calidad 7"));
    }

    // Inserting a twice collapses to one entry, while a width differing by one pixel makes a
    // distinct entry. A separately built equal value is still found.
    void variantsAreHashedByEveryField()
    {
        const StreamVariant a{QStringLiteral("a"), 720, 1280, 2e6};
        StreamVariant wider = a;
        wider.width = 1281;
        QSet<StreamVariant> set{a, a, wider};
        QCOMPARE(set.size(), 2);
        QVERIFY(set.contains(StreamVariant{QStringLiteral("a"), 720, 1280, 2e6}));
    }

    // Only 0 to 4 are accepted, and -1 and 5 on either side are rejected. Accepted values must
    // round-trip through signalQualityRaw.
    void signalQualityFromInteger_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("known");
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("4") << 4 << true;
        QTest::newRow("5") << 5 << false;
    }

    void signalQualityFromInteger()
    {
        QFETCH(int, raw);
        QFETCH(bool, known);
        const auto quality = signalQualityFromRaw(raw);
        QCOMPARE(quality.has_value(), known);
        if (known)
            QCOMPARE(signalQualityRaw(*quality), raw);
    }

    // allSignalQualities yields five values whose Spanish titles come in this order, and the list
    // is ascending by the enum's ordering.
    void signalQualityTitlesAndOrder()
    {
        const auto all = allSignalQualities();
        QStringList titles;
        for (const auto quality : all)
            titles << signalQualityTitle(quality);
        QCOMPARE(titles, (QStringList{"Midiendo", "Débil", "Regular", "Buena", "Excelente"}));
        QVERIFY(std::is_sorted(all.begin(), all.end()));
        QVERIFY(SignalQuality::poor < SignalQuality::excellent);
    }
};

// Runs the suite with a non-GUI application object, since nothing here needs widgets.
QTEST_GUILESS_MAIN(StreamStatsTest)
#include "tst_streamstats.moc"
