// What the episode rows and season tabs of the series page show.

#include "app/detail/EpisodeRowRules.h"
#include "app/detail/SeasonTabsModel.h"
#include "foundation/Localized.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Turns the negative marker used in data rows into no length. Zero stays a real length, which the
// "no remaining text" row relies on.
std::optional<double> length(double seconds)
{
    return seconds < 0 ? std::nullopt : std::optional<double>(seconds);
}

// A null QString becomes no value, while an empty but non-null string would stay a value, so rows
// use QString() for absence.
std::optional<QString> text(const QString &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value);
}

} // namespace

class EpisodeRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so expected texts such as "quedan 31 min" are in Spanish.
    void init() { Localized::setCurrent(AppLanguage::spanish); }

    void meta_data()
    {
        QTest::addColumn<double>("duration"); // negative: none
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("remaining"); // null: none
        QTest::addColumn<QString>("expected"); // null: no meta line
        // The remaining text joins the length only once progress is above 0.01. 2700 s reads "45
        // min", and progress 0.3 adds " · quedan 31 min", while 0.0 and exactly 0.01 leave "45
        // min" alone. A 60 s episode shows only the remaining text, and no length with no
        // remaining text gives no line at all.
        QTest::newRow("45 min, under way") << 2700.0 << 0.3 << u"quedan 31 min"_s << u"45 min · quedan 31 min"_s;
        QTest::newRow("45 min, not started") << 2700.0 << 0.0 << u"quedan 45 min"_s << u"45 min"_s;
        QTest::newRow("exactly 1 %") << 2700.0 << 0.01 << u"quedan 44 min"_s << u"45 min"_s;
        QTest::newRow("a minute long") << 60.0 << 0.5 << u"quedan 1 min"_s << u"quedan 1 min"_s;
        QTest::newRow("no length, under way") << -1.0 << 0.5 << u"quedan 20 min"_s << u"quedan 20 min"_s;
        QTest::newRow("nothing") << -1.0 << 0.0 << QString() << QString();
        QTest::newRow("no remaining text") << 0.0 << 0.6 << QString() << QString();
    }
    void meta()
    {
        QFETCH(double, duration);
        QFETCH(double, progress);
        QFETCH(QString, remaining);
        QFETCH(QString, expected);
        QCOMPARE(EpisodeRowRules::meta(length(duration), progress, text(remaining)), text(expected));
    }

    void thumbnailBar_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<double>("fill");
        // Fill is progress times 210 unless watched, which forces the full 210. So 0.5 gives 105,
        // and 0.01 gives 2.1 yet hides the bar because showing it needs progress above 0.01.
        // Watched shows the bar even at 0.
        QTest::newRow("watched at 0") << true << 0.0 << true << 210.0;
        QTest::newRow("watched half way") << true << 0.5 << true << 210.0;
        QTest::newRow("exactly 1 %") << false << 0.01 << false << 2.1;
        QTest::newRow("half") << false << 0.5 << true << 105.0;
        // Not clamped: the thumbnail's clip cuts it.
        QTest::newRow("past the end") << false << 1.2 << true << 252.0;
    }
    void thumbnailBar()
    {
        QFETCH(bool, watched);
        QFETCH(double, progress);
        QFETCH(bool, shows);
        QFETCH(double, fill);
        QCOMPARE(EpisodeRowRules::showsProgressBar(watched, progress), shows);
        QCOMPARE(EpisodeRowRules::progressFill(watched, progress), fill);
    }

    void resumeBar_data()
    {
        QTest::addColumn<double>("resume");
        QTest::addColumn<bool>("shows");
        // Both ends are excluded: 0.02 and 0.95 hide the resume bar, while 0.021 and 0.5 show it.
        QTest::newRow("0.02") << 0.02 << false;
        QTest::newRow("0.95") << 0.95 << false;
        QTest::newRow("0.5") << 0.5 << true;
        QTest::newRow("0") << 0.0 << false;
        QTest::newRow("0.021") << 0.021 << true;
    }
    void resumeBar()
    {
        QFETCH(double, resume);
        QFETCH(bool, shows);
        QCOMPARE(EpisodeRowRules::showsResumeBar(resume), shows);
    }

    void compactRow_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<bool>("pill");
        QTest::addColumn<bool>("secondaryTitle");
        // Playing wins over both flags: the pill needs pending and not playing, and the secondary
        // title needs watched and not playing.
        QTest::newRow("pending") << true << false << false << true << false;
        QTest::newRow("pending and playing, watched") << true << true << true << false << false;
        QTest::newRow("watched") << false << false << true << false << true;
        QTest::newRow("playing") << false << true << false << false << false;
    }
    void compactRow()
    {
        QFETCH(bool, pending);
        QFETCH(bool, playing);
        QFETCH(bool, watched);
        QFETCH(bool, pill);
        QFETCH(bool, secondaryTitle);
        QCOMPARE(EpisodeRowRules::showsCompactPill(pending, playing), pill);
        QCOMPARE(EpisodeRowRules::compactTitleSecondary(watched, playing), secondaryTitle);
    }

    void compactDuration_data()
    {
        QTest::addColumn<double>("seconds"); // negative: none
        QTest::addColumn<QString>("expected");
        // No length and zero both give an empty string. 2700 s gives 45:00, and 3723 s (one hour,
        // two minutes, three seconds) gives 1:02:03 with the hour unpadded.
        QTest::newRow("none") << -1.0 << QString();
        QTest::newRow("zero") << 0.0 << QString();
        QTest::newRow("45 min") << 2700.0 << u"45:00"_s;
        QTest::newRow("over an hour") << 3723.0 << u"1:02:03"_s;
    }
    void compactDuration()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(EpisodeRowRules::compactDuration(length(seconds)), expected);
    }

    void plot_data()
    {
        QTest::addColumn<QString>("plot");
        QTest::addColumn<bool>("shows");
        QTest::newRow("none") << QString() << false;
        // Text made only of spaces, tabs and line breaks counts as no plot, while surrounding
        // blanks do not hide real text.
        QTest::newRow("blanks and line breaks") << u"  \n\t \n"_s << false;
        QTest::newRow("text with blanks") << u"  Vuelve a casa.\n"_s << true;
    }
    void plot()
    {
        QFETCH(QString, plot);
        QFETCH(bool, shows);
        QCOMPARE(EpisodeRowRules::showsPlot(text(plot)), shows);
    }

    void onlyWebArtwork_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        // Only http and https are kept, whatever the letter case of the scheme, while file and
        // data addresses give no value.
        QTest::newRow("https") << u"https://image.example/a.jpg"_s << true;
        QTest::newRow("http") << u"HTTP://panel.example/a.jpg"_s << true;
        QTest::newRow("local file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("data") << u"data:image/png;base64,AAAA"_s << false;
    }
    void onlyWebArtwork()
    {
        QFETCH(QString, address);
        QFETCH(bool, kept);
        QCOMPARE(EpisodeRowRules::webAddress(QUrl(address)).has_value(), kept);
    }

    void seasonTabs_data()
    {
        QTest::addColumn<int>("seasons");
        QTest::addColumn<QString>("selected"); // null: none
        QTest::addColumn<QList<bool>>("expected");
        // Each built season has id s-N and name Temporada N. Only the tab whose id matches the
        // selection is flagged, and an unknown id or no selection flags no tab.
        QTest::newRow("second selected") << 3 << u"s-2"_s << QList<bool> { false, true, false };
        QTest::newRow("none selected") << 2 << QString() << QList<bool> { false, false };
        QTest::newRow("selection names no season") << 2 << u"s-9"_s << QList<bool> { false, false };
        QTest::newRow("empty") << 0 << u"s-1"_s << QList<bool> {};
    }
    void seasonTabs()
    {
        QFETCH(int, seasons);
        QFETCH(QString, selected);
        QFETCH(QList<bool>, expected);
        QList<Season> list;
        for (int s = 1; s <= seasons; ++s)
            list.append(Season { u"s-%1"_s.arg(s), s, u"Temporada %1"_s.arg(s), {} });
        SeasonTabsModel tabs;
        // Attached before setSeasons, so the tester checks the model's change signals and index
        // behaviour while the seasons are set.
        QAbstractItemModelTester tester(&tabs);
        tabs.setSeasons(list, text(selected));
        QCOMPARE(tabs.rowCount(), seasons);
        QList<bool> shown;
        for (int row = 0; row < tabs.rowCount(); ++row) {
            // Selection is read through SelectedRole for each row, and nameAt must return the
            // season names in list order.
            shown.append(tabs.data(tabs.index(row), SeasonTabsModel::SelectedRole).toBool());
            QCOMPARE(tabs.nameAt(row), u"Temporada %1"_s.arg(row + 1));
        }
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(EpisodeRowsTest)
#include "tst_episoderows.moc"
