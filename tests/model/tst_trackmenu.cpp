/*
 * Tests the track menu model, the video-fit helpers and the subtitle extension list as plain value
 * code, with no player involved. Every test runs in Spanish: init sets it before each test
 * function and cleanup restores the system language after it. That is why the expected off-entry
 * label and fit names are Spanish strings. TrackMenu is checked as a value type, so equality and
 * qHash must cover the track lists, their order and the current selections. subtitleEntries must
 * put an off entry with id -1 in front of the tracks, but only when there is at least one real
 * track.
 */
#include "foundation/Localized.h"
#include "model/SubtitleFile.h"
#include "model/TrackMenu.h"
#include "model/VideoFit.h"

#include <QSet>
#include <QTest>

class TrackMenuTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // init runs before each test function rather than once, so a test that changes the language
    // cannot leak it into the next one.
    void init() { Localized::setCurrent(AppLanguage::spanish); }
    void cleanup() { Localized::setCurrent(AppLanguage::system); }

    void emptyMenuKnowsNoTracks()
    {
        const TrackMenu menu;
        QVERIFY(menu.audio.isEmpty());
        QVERIFY(menu.subtitles.isEmpty());
        QCOMPARE(menu.currentAudio, -1);
        QCOMPARE(menu.currentSubtitle, -1);
    }

    void aChangedSelectionAloneIsAChange()
    {
        TrackMenu menu;
        menu.audio = {{1, QStringLiteral("Español")}, {2, QStringLiteral("English")}};
        // Built through subtitleEntries, so the subtitle list holds two entries: the off entry
        // with id -1, then track 3.
        menu.subtitles = TrackMenu::subtitleEntries({{3, QStringLiteral("Español")}});
        menu.currentAudio = 1;
        TrackMenu other = menu;
        QCOMPARE(other, menu);
        // Equal menus must hash equal, or a QSet or QHash keyed by menus would treat a copy as a
        // different key.
        QCOMPARE(qHash(other), qHash(menu));
        // The track lists are identical and only the subtitle selection differs, so equality must
        // compare the current selections too.
        other.currentSubtitle = 3;
        QVERIFY(!(other == menu));
        other = menu;
        // Starts again from an equal copy and only reorders the audio list; the same members in
        // another order must still compare unequal.
        other.audio.swapItemsAt(0, 1);
        QVERIFY(!(other == menu));
    }

    void subtitleEntriesStartWithTheOffEntry()
    {
        const QList<MediaTrack> tracks = {{4, QStringLiteral("English")}, {7, QStringLiteral("Deutsch")}};
        const auto entries = TrackMenu::subtitleEntries(tracks);
        QCOMPARE(entries.size(), 3);
        // The off entry uses id -1, the same value currentSubtitle holds in an empty menu, and
        // takes its label from the Spanish localisation set in init.
        QCOMPARE(entries.first(), (MediaTrack{-1, QStringLiteral("Sin subtítulos")}));
        // After the off entry, the input tracks must follow unchanged and in order: id 4, then id
        // 7.
        QCOMPARE(entries.mid(1), tracks);
    }

    void noOffEntryWithoutSubtitleTracks()
    {
        // With no tracks there is nothing to switch off, so the result is empty rather than a lone
        // off entry.
        QVERIFY(TrackMenu::subtitleEntries({}).isEmpty());
    }

    void tracksAreHashedByBothFields()
    {
        // Of the four literals, one is an exact repeat and collapses. {1,"b"} and {2,"a"} each
        // differ from {1,"a"} in a single field, so the set holds 3 only if hashing and equality
        // use both the id and the title.
        QSet<MediaTrack> set{{1, QStringLiteral("a")}, {1, QStringLiteral("a")}, {1, QStringLiteral("b")},
                             {2, QStringLiteral("a")}};
        QCOMPARE(set.size(), 3);
    }

    void videoFitFromRawText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("fit");
        QTest::newRow("fit") << "fit" << int(VideoFit::fit);
        QTest::newRow("fill") << "fill" << int(VideoFit::fill);
        QTest::newRow("stretch") << "stretch" << int(VideoFit::stretch);
        // Parsing is exact: "Fit", the empty string and "fill " with a trailing blank are all
        // rejected, and -1 stands for the empty optional.
        QTest::newRow("capitalised") << "Fit" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank after") << "fill " << -1;
    }

    void videoFitFromRawText()
    {
        QFETCH(QString, raw);
        QFETCH(int, fit);
        const auto result = videoFitFromRaw(raw);
        // An empty optional becomes -1, so a single int column covers both accepted and rejected
        // input.
        QCOMPARE(result ? int(*result) : -1, fit);
        // Each accepted string must survive the round trip: for example, "fill" parses to
        // VideoFit::fill and videoFitRaw prints it back as "fill".
        if (result)
            QCOMPARE(videoFitRaw(*result), raw);
    }

    void videoFitsInMenuOrderWithLabels()
    {
        // The list order is checked, not just its members, and the labels below are built in that
        // same order.
        QCOMPARE(allVideoFits(), (QList<VideoFit>{VideoFit::fit, VideoFit::fill, VideoFit::stretch}));
        QStringList labels;
        for (const auto fit : allVideoFits())
            labels << videoFitLabel(fit);
        QCOMPARE(labels, (QStringList{"Ajustar a la pantalla", "Llenar la pantalla", "Estirar"}));
        QCOMPARE(videoFitMenuTitle(), QStringLiteral("Encaje de la imagen"));
    }

    void subtitleExtensionsKeepTheirOrder()
    {
        // Compared as an ordered list, so reordering the extensions fails the test even if the set
        // stays the same.
        QCOMPARE(SubtitleFile::extensions(), (QStringList{"srt", "ass", "ssa", "sub", "vtt", "idx"}));
    }
};

QTEST_GUILESS_MAIN(TrackMenuTest)
#include "tst_trackmenu.moc"
