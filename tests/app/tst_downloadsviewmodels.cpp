// The rules of the downloads screen, the failure banner and the download buttons, over a real
// engine on a temporary folder.

#include "../downloads/DownloadTestSupport.h"
#include "ManualTimers.h"

#include "DownloadAlertController.h"
#include "DownloadButtonModel.h"
#include "DownloadTextRules.h"
#include "DownloadsScreenModel.h"
#include "FailedDownloadsModel.h"
#include "PosterImageProvider.h"
#include "SeasonDownloadModel.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

namespace {

// Builds a failed record whose order among others comes from `minute`. A higher minute sorts
// nearer the top of the failed list, which failedCardsNewestFirstWithFallbacks relies on. Passing
// std::nullopt for title or text lets a test check the fallback wording. logLines of 0 leaves the
// log as makeRecord set it. For example, the default of 2 gives the entries "Línea 0" and "Línea
// 1", so the failed card's toggle reads "Registro de la descarga · 2".
DownloadRecord failedRecord(const QString &item, int minute, std::optional<QString> title = u"Archivo no encontrado"_s,
    std::optional<QString> text = u"El servidor respondió 404."_s, int logLines = 2)
{
    DownloadRecord record = makeRecord(item, State::failed, minute);
    record.errorTitle = title;
    record.errorText = text;
    // The log is only replaced when lines are asked for. With 0 the record keeps makeRecord's log,
    // which the "bare" card then expects to count as 0.
    if (logLines > 0) {
        QList<DownloadLogEntry> log;
        for (int line = 0; line < logLines; ++line)
            log.append({ QDateTime(QDate(2026, 3, 5), QTime(10, line), Qt::UTC), u"Línea %1"_s.arg(line) });
        record.log = log;
    }
    return record;
}

// Sets the byte counts the percent and size texts are computed from; received defaults to 0,
// giving an unstarted transfer. For example, total 1000 with received 456 reads as 46 %, and
// 1'500'000'000 of 1'500'000'000 as "1,5 GB".
DownloadRecord sized(DownloadRecord record, qint64 total, qint64 received = 0)
{
    record.totalBytes = total;
    record.receivedBytes = received;
    return record;
}

// Encodes a small single-colour image as PNG in memory. Poster tests can then write a real picture
// to disk and tell one version from another by the colour of pixel (0, 0).
QByteArray pngBytes(const QColor &color)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before QImage::save can put the encoded bytes into
    // `bytes`.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every problem carries the same message, so the banner detail is the title joined to it. For
// example, "Primero" gives "Primero. Mensaje.".
DownloadProblem problem(const QString &title)
{
    return DownloadProblem { title, u"Mensaje."_s, std::nullopt, {} };
}

// Timers on a clock the test moves: each running timer fires once its deadline has passed, in
// deadline order, as real ones would over that stretch of time.
class Timeline
{
public:
    // A timer that only records an absolute deadline on its Timeline's clock. Nothing fires on its
    // own; Timeline::advanceTo emits timeout when the test moves the clock past that deadline.
    class Timer final : public StoreTimer
    {
    public:
        explicit Timer(Timeline *line)
            : m_line(line)
        { }
        // Restarting replaces the old deadline with one counted from the clock's current time. For
        // example, a start of 12 s at now = 10'000 gives a deadline of 22'000.
        void start(std::chrono::milliseconds delay) override { deadline = m_line->now + delay.count(); }
        void stop() override { deadline.reset(); }
        bool isActive() const override { return deadline.has_value(); }
        // Empty while stopped or after firing. Set, it is the clock time in milliseconds at which
        // advanceTo emits timeout.
        std::optional<qint64> deadline;

    private:
        Timeline *m_line;
    };

    // Each timer the factory makes is handed over through the unique_ptr and listed in `timers` as
    // a plain pointer. The caller owns it, and the Timeline must outlive every controller that
    // uses the factory, since the lambda captures `this`.
    StoreTimerFactory factory()
    {
        return [this] {
            auto timer = std::make_unique<Timer>(this);
            timers.append(timer.get());
            return std::unique_ptr<StoreTimer>(std::move(timer));
        };
    }
    // Fires timers one at a time, earliest deadline first, until none is due at or before `ms`,
    // then leaves the clock at `ms`. The list is scanned again after every timeout because a slot
    // may start or stop timers. For example, with deadlines at 12'000 and 22'000,
    // advanceTo(21'999) fires only the first and ends with now at 21'999.
    void advanceTo(qint64 ms)
    {
        for (;;) {
            Timer *next = nullptr;
            for (Timer *timer : std::as_const(timers)) {
                // The strict < means that, of two timers with the same deadline, the one made
                // first fires first.
                if (timer->deadline && *timer->deadline <= ms && (!next || *timer->deadline < *next->deadline))
                    next = timer;
            }
            if (!next)
                break;
            // The clock moves to the firing moment before the signal, so a timer restarted inside
            // the slot counts its delay from the deadline, not from the target time.
            now = *next->deadline;
            // The deadline is cleared before emitting. A restart inside the slot must survive, and
            // clearing it afterwards would wipe that new deadline.
            next->deadline.reset();
            Q_EMIT next->timeout();
        }
        // The clock always ends at the target, even when nothing fired, so later starts count from
        // there.
        now = ms;
    }

    qint64 now = 0;
    QList<Timer *> timers;
};

} // namespace

// Tests the screen, failed-list, banner, download-button and season-button models, each attached
// to an EngineFixture seeded with records.
class TestDownloadsViewModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function. It brings the language back to Spanish because some tests
    // switch to English part-way through.
    void init() { Localized::setCurrent(AppLanguage::spanish); }

    // --- Frame ---------------------------------------------------------------------------------

    void percent_data()
    {
        // Expected texts round half away from zero and put a space before the sign. For example,
        // 0.125 is 12.5 and becomes "13 %", 0.995 becomes "100 %", and 0.004 becomes "0 %".
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << u"0 %"_s;
        QTest::newRow("under half a percent") << 0.004 << u"0 %"_s;
        QTest::newRow("twelve") << 0.123 << u"12 %"_s;
        QTest::newRow("half") << 0.5 << u"50 %"_s;
        QTest::newRow("half a percent rounds up") << 0.995 << u"100 %"_s;
        QTest::newRow("almost all") << 0.996 << u"100 %"_s;
        QTest::newRow("half of one percent away from zero") << 0.125 << u"13 %"_s;
    }
    void percent()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(DownloadTextRules::percent(fraction), text);
    }

    void tabLabel_data()
    {
        // The count is only appended when there is at least one failure, in both languages.
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        QTest::newRow("none") << 0 << u"Con error"_s << u"Failed"_s;
        QTest::newRow("twelve") << 12 << u"Con error (12)"_s << u"Failed (12)"_s;
    }
    void tabLabel()
    {
        QFETCH(int, failures);
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        EngineFixture fixture;
        QList<DownloadRecord> records;
        for (int at = 0; at < failures; ++at)
            records.append(failedRecord(u"f%1"_s.arg(at), at));
        // A finished record is always added, so the label is shown to count failed records only.
        records.append(makeRecord(u"done"_s, State::done));
        fixture.seed(records);
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        QCOMPARE(model.failedTabLabel(), spanish);
        // The same model instance is read again after the switch, so the labels are expected to
        // follow the current language without a new engine.
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(model.failedTabLabel(), english);
        // The library tab's English label is checked alongside the failed one.
        QCOMPARE(model.libraryTabLabel(), u"Downloads"_s);
    }

    void failureTexts_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("header");
        // With no failures the header count is empty and the notice is never compared. The rows
        // check the singular "descarga" for one and the plural "descargas" for two.
        QTest::newRow("none") << 0 << u"0 descargas con error"_s << QString();
        QTest::newRow("one") << 1 << u"1 descarga con error"_s << u"1 descarga"_s;
        QTest::newRow("two") << 2 << u"2 descargas con error"_s << u"2 descargas"_s;
    }
    void failureTexts()
    {
        QFETCH(int, failures);
        QFETCH(QString, notice);
        QFETCH(QString, header);
        EngineFixture fixture;
        QList<DownloadRecord> records;
        for (int at = 0; at < failures; ++at)
            records.append(failedRecord(u"f%1"_s.arg(at), at));
        fixture.seed(records);
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        QCOMPARE(model.failedCount(), failures);
        // noticeText is only compared when there are failures, so the zero row's notice text is
        // never checked.
        if (failures > 0)
            QCOMPARE(model.noticeText(), notice);
        QCOMPARE(model.failedHeaderCount(), header);
    }

    // Checks that the tab is shared both ways: a change made on the engine shows on the model
    // before any event loop runs, and setTab on the model with the string "library" sets the
    // engine's enum.
    void tabWrittenElsewhereSwitchesAtOnce()
    {
        EngineFixture fixture;
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        QSignalSpy changed(&model, &DownloadsScreenModel::changed);
        QVERIFY(!model.showsFailed());
        fixture.engine().setTab(DownloadManager::Tab::failed);
        // At least one `changed` signal is expected, not exactly one, so further emissions from
        // the same switch do not fail the test.
        QVERIFY(changed.count() >= 1);
        QVERIFY(model.showsFailed());
        model.setTab(u"library"_s);
        QCOMPARE(fixture.engine().tab(), DownloadManager::Tab::library);
    }

    void singleDeleteMessage_data()
    {
        QTest::addColumn<DownloadRecord>("record");
        QTest::addColumn<QString>("message");
        // Sizes use decimal units and the Spanish comma. 1'500'000'000 bytes is expected as "1,5
        // GB"; the episode's 350'000'000 is expected as "350 MB", after the series, "T1" for the
        // season and "E2" for the episode.
        DownloadRecord movie = sized(makeRecord(u"m1"_s, State::done), 1'500'000'000, 1'500'000'000);
        movie.title = u"Matrix"_s;
        QTest::newRow("movie") << movie
                               << u"Matrix · 1,5 GB. Se borrará del aparato y tendrás que volver a descargarla."_s;
        QTest::newRow("episode") << sized(makeEpisode(u"Serie"_s, 1, 2, State::done), 350'000'000, 350'000'000)
                                 << u"Serie · T1 · E2 · 350 MB. Se borrará del aparato y tendrás que volver a descargarla."_s;
    }
    void singleDeleteMessage()
    {
        QFETCH(DownloadRecord, record);
        QFETCH(QString, message);
        EngineFixture fixture;
        fixture.seed({ record });
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        // Asking only stores a pending deletion and its texts. The record is first removed by
        // confirm().
        model.askDelete(record.id);
        QCOMPARE(model.pendingDeletion(), u"single"_s);
        QCOMPARE(model.confirmTitle(), u"¿Borrar esta descarga?"_s);
        QCOMPARE(model.confirmMessage(), message);
        QCOMPARE(model.confirmButton(), u"Borrar"_s);
        model.confirm();
        QVERIFY(!fixture.engine().record(record.id));
        // Confirming is expected to clear the pending deletion, so a second confirm has nothing to
        // act on.
        QVERIFY(model.pendingDeletion().isEmpty());
    }

    // A group of a single episode still uses the plural form ("1 descargas"). The group key
    // confines the deletion to that series, so the other series' episode stays; 2'000'000'000
    // bytes is expected as "2 GB".
    void groupOfOneReadsPlural()
    {
        EngineFixture fixture;
        DownloadRecord episode = sized(makeEpisode(u"Serie"_s, 1, 1, State::done), 2'000'000'000, 2'000'000'000);
        DownloadRecord other = sized(makeEpisode(u"Otra"_s, 1, 1, State::done), 1'000'000'000, 1'000'000'000);
        fixture.seed({ episode, other });
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        model.askDeleteGroup(episode.groupKey(), u"Serie"_s);
        QCOMPARE(model.pendingDeletion(), u"group"_s);
        QCOMPARE(model.confirmTitle(), u"¿Borrar todas las descargas de Serie?"_s);
        QCOMPARE(model.confirmMessage(),
            u"Serie: 1 descargas · 2 GB. Se borrarán del aparato y tendrás que volver a descargarlas."_s);
        QCOMPARE(model.confirmButton(), u"Borrar todas"_s);
        model.confirm();
        QVERIFY(!fixture.engine().record(episode.id));
        QVERIFY(fixture.engine().record(other.id));
    }

    void confirmingAllSparesUnfinishedAndFailed()
    {
        EngineFixture fixture;
        const DownloadRecord a = sized(makeRecord(u"a"_s, State::done, 1), 1'000'000'000, 1'000'000'000);
        const DownloadRecord b = sized(makeRecord(u"b"_s, State::done, 2), 500'000'000, 500'000'000);
        const DownloadRecord paused = sized(makeRecord(u"p"_s, State::paused, 3), 100, 50);
        const DownloadRecord failed = failedRecord(u"f"_s, 4);
        fixture.seed({ a, b, paused, failed });
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        model.askDeleteAll();
        QCOMPARE(model.confirmTitle(), u"¿Borrar todas las descargas?"_s);
        // Only finished downloads are counted: 1'000'000'000 + 500'000'000 = 1'500'000'000 bytes,
        // shown as "1,5 GB" over 2 downloads. The paused and failed records count toward neither
        // figure.
        QCOMPARE(model.confirmMessage(), u"2 descargas · 1,5 GB. Se borrarán del aparato y tendrás que volver a descargarlas."_s);
        model.confirm();
        QVERIFY(!fixture.engine().record(a.id));
        QVERIFY(!fixture.engine().record(b.id));
        QVERIFY(fixture.engine().record(paused.id));
        QVERIFY(fixture.engine().record(failed.id));
    }

    // The texts are expected to be fixed when deletion is asked for. A download started afterwards
    // must not change the message the user is reading.
    void confirmationKeepsTheTextsOfTheMomentItWasAsked()
    {
        EngineFixture fixture;
        const DownloadRecord a = sized(makeRecord(u"a"_s, State::done, 1), 1'000'000'000, 1'000'000'000);
        fixture.seed({ a });
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        model.askDeleteAll();
        const QString asked = model.confirmMessage();
        // A new download enters the engine while the dialog is pending, which is what the message
        // must ignore.
        fixture.engine().download(movieRequest(u"new"_s));
        QCOMPARE(model.confirmMessage(), asked);
    }

    void dismissingDeletesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("single") << u"single"_s;
        QTest::newRow("group") << u"group"_s;
        QTest::newRow("all") << u"all"_s;
    }
    void dismissingDeletesNothing()
    {
        QFETCH(QString, kind);
        EngineFixture fixture;
        const DownloadRecord a = sized(makeRecord(u"a"_s, State::done, 1), 1'000'000'000, 1'000'000'000);
        fixture.seed({ a });
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        if (kind == u"single")
            model.askDelete(a.id);
        else if (kind == u"group")
            model.askDeleteGroup(a.groupKey(), a.title);
        else
            model.askDeleteAll();
        // pendingDeletion reports the kind with the same strings used as row names here ("single",
        // "group", "all").
        QCOMPARE(model.pendingDeletion(), kind);
        model.dismiss();
        QVERIFY(model.pendingDeletion().isEmpty());
        // A confirm after dismissing has nothing pending and must leave the record in place.
        model.confirm();
        QVERIFY(fixture.engine().record(a.id));
    }

    // The record asked about is removed by the engine before confirmation. Confirming must then
    // leave the other record untouched rather than act on a different one.
    void confirmingAVanishedRecordChangesNothing()
    {
        EngineFixture fixture;
        const DownloadRecord a = sized(makeRecord(u"a"_s, State::done, 1), 1'000'000'000, 1'000'000'000);
        const DownloadRecord b = sized(makeRecord(u"b"_s, State::done, 2), 1'000'000'000, 1'000'000'000);
        fixture.seed({ a, b });
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        model.askDelete(a.id);
        fixture.engine().remove(a.id);
        model.confirm();
        QVERIFY(fixture.engine().record(b.id));
    }

    // Each id's log is folded or unfolded on its own, and toggling twice closes it again. No
    // engine is attached, so this state lives in the screen model alone.
    void unfoldingOneLogLeavesOthersFolded()
    {
        DownloadsScreenModel model;
        model.toggleLog(u"a"_s);
        QVERIFY(model.isOpen(u"a"_s));
        QVERIFY(!model.isOpen(u"b"_s));
        model.toggleLog(u"b"_s);
        model.toggleLog(u"a"_s);
        QVERIFY(!model.isOpen(u"a"_s));
        QVERIFY(model.isOpen(u"b"_s));
    }

    // --- Thumbnails ----------------------------------------------------------------------------

    void thumbnailSources()
    {
        EngineFixture fixture;
        DownloadRecord movie = makeRecord(u"m"_s, State::done);
        // The poster's file name is the record's file name plus ".poster". It is looked for under
        // the fixture's Downloads folder.
        movie.posterFile = movie.fileName + u".poster"_s;
        movie.logo = QUrl(u"http://img.example/logo.png"_s);
        DownloadRecord episode = makeEpisode(u"Serie"_s, 1, 1, State::done);
        fixture.seed({ movie, episode });
        DownloadsScreenModel model;
        model.setEngine(&fixture.engine());
        // No poster file yet: the logo, and the placeholders by kind.
        QVERIFY(model.posterSource(movie.id).isEmpty());
        // Remote logos are served through the "remote" image provider. The episode has no logo
        // set, so its source is expected to be empty.
        QVERIFY(model.logoSource(movie.id).toString().startsWith(u"image://remote/"_s));
        QVERIFY(model.logoSource(episode.id).isEmpty());
        // Without a poster, the placeholder symbol depends on the kind: "film" for a movie,
        // "rectangle.stack" for an episode.
        QCOMPARE(model.placeholderSymbol(movie.id), u"film"_s);
        QCOMPARE(model.placeholderSymbol(episode.id), u"rectangle.stack"_s);
        // The folder must exist before writeFile can create the poster in it.
        QDir().mkpath(fixture.downloads());
        // The file holds no image data, yet a downloadposter source is expected, so the source is
        // given once the file exists, not once it decodes.
        fixture.writeFile(u"Downloads/"_s + *movie.posterFile, "not an image");
        const QUrl source = model.posterSource(movie.id);
        QCOMPARE(source.scheme(), u"image"_s);
        QCOMPARE(source.host(), u"downloadposter"_s);
    }

    void posterThatIsNotAnImageIsTriedAgain()
    {
        QTemporaryDir folder;
        // The space and the '#' in the name check that the id built from the source maps back to
        // exactly this path.
        const QString path = folder.filePath(u"a poster #1.poster"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
        file.close();
        // Keeps only the text after the provider prefix, which is the id the image provider
        // receives.
        const QString id = PosterImageProvider::imageSource(path).toString().section(u"image://downloadposter/"_s, 1);
        QCOMPARE(PosterImageProvider::pathFromId(id), path);
        // A file that does not decode must give no image, and that failure must not stick: after
        // the PNG is written the same id is expected to load.
        QVERIFY(!PosterImageProvider::load(id));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pngBytes(Qt::red));
        file.close();
        const std::optional<QImage> image = PosterImageProvider::load(id);
        QVERIFY(image);
        QCOMPARE(image->pixelColor(0, 0), QColor(Qt::red));
    }

    void replacedPosterIsReadAgain()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"b.poster"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(Qt::red));
        // The data is flushed before the time is set so that bytes written later, on close, do not
        // move the modification time again.
        file.flush();
        // The two versions get different explicit times, so the sources can differ even when both
        // writes fall within the same clock tick.
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC), QFileDevice::FileModificationTime));
        file.close();
        const QUrl first = PosterImageProvider::imageSource(path);
        // The provider id is rebuilt from the source URL: the path without its leading slash, then
        // '?' and the query.
        QCOMPARE(PosterImageProvider::load(first.path().mid(1) + u'?' + first.query())->pixelColor(0, 0), QColor(Qt::red));
        // The artwork lookup writes a new picture under the same name.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pngBytes(Qt::blue));
        file.flush();
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC), QFileDevice::FileModificationTime));
        file.close();
        const QUrl second = PosterImageProvider::imageSource(path);
        // The path is the same both times, so the two sources can only differ through the file's
        // own state. That is what makes a view ask for the picture again.
        QVERIFY(first != second);
        QCOMPARE(PosterImageProvider::load(second.path().mid(1) + u'?' + second.query())->pixelColor(0, 0), QColor(Qt::blue));
    }

    // --- Failed list ---------------------------------------------------------------------------

    void failedCardsNewestFirstWithFallbacks()
    {
        EngineFixture fixture;
        // "bare" has no title, no text and keeps makeRecord's log. The finished record must not
        // appear among the cards.
        fixture.seed({ failedRecord(u"old"_s, 1), failedRecord(u"bare"_s, 5, std::nullopt, std::nullopt, 0),
            failedRecord(u"mid"_s, 3), makeRecord(u"done"_s, State::done, 9) });
        FailedDownloadsModel model;
        // The tester is attached before the engine is set, so the rows added by that first fill
        // are checked for consistency too.
        QAbstractItemModelTester tester(&model);
        model.setEngine(&fixture.engine());
        QCOMPARE(model.rowCount(), 3);
        // The rows are ordered by minute, highest first: 5, 3, 1.
        QCOMPARE(model.idAt(0), recordID(u"bare"_s));
        QCOMPARE(model.idAt(1), recordID(u"mid"_s));
        QCOMPARE(model.idAt(2), recordID(u"old"_s));
        const QModelIndex bare = model.index(0);
        // Missing texts fall back to "Falló la descarga" for the title and an empty string for the
        // text. The toggle still shows its count, 0.
        QCOMPARE(bare.data(FailedDownloadsModel::ErrorTitleRole).toString(), u"Falló la descarga"_s);
        QCOMPARE(bare.data(FailedDownloadsModel::ErrorTextRole).toString(), QString());
        QCOMPARE(bare.data(FailedDownloadsModel::LogCountRole).toInt(), 0);
        QCOMPARE(bare.data(FailedDownloadsModel::LogToggleRole).toString(), u"Registro de la descarga · 0"_s);
        // The log text is expected to be non-empty even for a record with no log entries.
        QVERIFY(!model.logText(recordID(u"bare"_s)).isEmpty());
        const QModelIndex mid = model.index(1);
        QCOMPARE(mid.data(FailedDownloadsModel::ErrorTitleRole).toString(), u"Archivo no encontrado"_s);
        QCOMPARE(mid.data(FailedDownloadsModel::ErrorTextRole).toString(), u"El servidor respondió 404."_s);
        QCOMPARE(mid.data(FailedDownloadsModel::LogToggleRole).toString(), u"Registro de la descarga · 2"_s);
    }

    void rowsFollowTheEngineByIdWithoutReset()
    {
        EngineFixture fixture;
        fixture.seed({ failedRecord(u"a"_s, 1), failedRecord(u"b"_s, 2), failedRecord(u"c"_s, 3) });
        FailedDownloadsModel model;
        QAbstractItemModelTester tester(&model);
        model.setEngine(&fixture.engine());
        // The spies start after setEngine, so only the changes made by remove and retry are
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // "Quitar" of one card removes only that download.
        model.remove(recordID(u"b"_s));
        QCOMPARE(model.rowCount(), 2);
        // Exactly one rowsRemoved is expected for removing one card, and the rows left keep the
        // newest-first order: c, then a.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.idAt(0), recordID(u"c"_s));
        QCOMPARE(model.idAt(1), recordID(u"a"_s));
        // A retried one leaves the list at once.
        model.retry(recordID(u"c"_s));
        QCOMPARE(model.rowCount(), 1);
        // A retried record stays in the engine with a state other than failed, and leaves the list
        // without a model reset.
        QCOMPARE(fixture.engine().record(recordID(u"c"_s))->state == State::failed, false);
        QCOMPARE(resets.count(), 0);
    }

    void bulkActionsActAtOnce_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("Reintentar todas") << true;
        QTest::newRow("Quitar todas") << false;
    }
    void bulkActionsActAtOnce()
    {
        QFETCH(bool, retry);
        EngineFixture fixture;
        fixture.seed({ failedRecord(u"a"_s, 1), failedRecord(u"b"_s, 2), makeRecord(u"done"_s, State::done, 3) });
        FailedDownloadsModel model;
        model.setEngine(&fixture.engine());
        // Both actions empty the failed list and the engine's failed count. Only removal deletes
        // the records: after a retry, "a" is expected to still exist.
        if (retry)
            model.retryAll();
        else
            model.removeAll();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(fixture.engine().failedCount(), 0);
        QCOMPARE(fixture.engine().record(recordID(u"a"_s)).has_value(), retry);
        // The finished record is never touched by either bulk action.
        QVERIFY(fixture.engine().record(recordID(u"done"_s)));
    }

    void copyLogPutsTheLogOfTheMoment()
    {
        EngineFixture fixture;
        fixture.seed({ failedRecord(u"a"_s, 1) });
        FailedDownloadsModel model;
        model.setEngine(&fixture.engine());
        const QString id = recordID(u"a"_s);
        // The line is added after the model was attached, so the copy must read the engine's log
        // at copy time, not a snapshot.
        fixture.engine().log(id, u"Una línea nueva <b>sin</b> formato."_s);
        model.copyLog(id);
        // The clipboard belongs to the application object that QTEST_MAIN sets up.
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, fixture.engine().logText(*fixture.engine().record(id)));
        QVERIFY(copied.contains(u"Una línea nueva <b>sin</b> formato."_s));
        // The log goes on the clipboard as plain text only, so the markup in the line stays
        // literal.
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
    }

    // --- Banner --------------------------------------------------------------------------------

    void bannerClosesTwelveSecondsAfterItsAlert()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(u"a"_s, State::queued, 1), makeRecord(u"b"_s, State::queued, 2) });
        ManualTimers timers;
        DownloadAlertController banner;
        // The timer factory must be set before the engine, so that the first alert already gets a
        // timer from it.
        banner.setTimers(timers.factory());
        banner.setEngine(&fixture.engine());
        QVERIFY(!banner.shown());
        fixture.engine().markFailed(*fixture.engine().index(recordID(u"a"_s)), problem(u"Primero"_s));
        QVERIFY(banner.shown());
        QCOMPARE(banner.name(), u"a"_s);
        QCOMPARE(banner.detail(), u"Primero. Mensaje."_s);
        QCOMPARE(timers.made.size(), size_t(1));
        ManualTimer *timer = timers.made.front();
        // Each alert is shown for 12 seconds.
        QCOMPARE(timer->lastDelay, std::chrono::milliseconds(12000));
        QCOMPARE(timer->starts, 1);
        // A second failure (10 s later) shows at once and gets its own 12 s.
        fixture.engine().markFailed(*fixture.engine().index(recordID(u"b"_s)), problem(u"Segundo"_s));
        QCOMPARE(banner.name(), u"b"_s);
        QCOMPARE(timer->starts, 2);
        QVERIFY(timer->isActive());
        // The countdown running out hides the banner and also clears the alert on the engine.
        timer->fire();
        QVERIFY(!banner.shown());
        QVERIFY(!fixture.engine().hasAlert());
    }

    void staleCountdownLeavesANewerAlert()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(u"a"_s, State::queued, 1), makeRecord(u"b"_s, State::queued, 2) });
        ManualTimers timers;
        DownloadAlertController banner;
        banner.setTimers(timers.factory());
        banner.setEngine(&fixture.engine());
        fixture.engine().markFailed(*fixture.engine().index(recordID(u"a"_s)), problem(u"Primero"_s));
        ManualTimer *timer = timers.made.front();
        // The first countdown runs out right as the second alert arrives: it leaves it alone.
        const QUuid second = [&] {
            fixture.engine().markFailed(*fixture.engine().index(recordID(u"b"_s)), problem(u"Segundo"_s));
            return fixture.engine().alert()->id;
        }();
        // After the newer alert the countdown is still running, and the engine keeps that alert as
        // current.
        QVERIFY(timer->isActive());
        QCOMPARE(fixture.engine().alert()->id, second);
    }

    // On a moving clock: the first alert's 12 s run out after a second alert came (at 10 s),
    // and after the user closed one and a third came; each time the newer alert stays its own
    // 12 s.
    void lateCountdownLeavesANewerAlert()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(u"a"_s, State::queued, 1), makeRecord(u"b"_s, State::queued, 2),
            makeRecord(u"c"_s, State::queued, 3), makeRecord(u"d"_s, State::queued, 4) });
        Timeline line;
        DownloadAlertController banner;
        banner.setTimers(line.factory());
        banner.setEngine(&fixture.engine());
        DownloadManager &engine = fixture.engine();
        // Marks the record failed and returns the id of the alert the engine raised for it.
        const auto fail = [&](const QString &item) {
            engine.markFailed(*engine.index(recordID(item)), problem(item));
            return engine.alert()->id;
        };

        fail(u"a"_s);
        // The first alert came at 0, so its time ends at 12'000; the second comes at 10'000 and
        // ends at 10'000 + 12'000 = 22'000.
        line.advanceTo(10'000);
        const QUuid second = fail(u"b"_s);
        // Whatever happens at the first alert's deadline, the second alert must still be shown and
        // still be current.
        line.advanceTo(12'000); // the first alert's time
        QVERIFY(banner.shown());
        QCOMPARE(engine.alert()->id, second);
        // One millisecond before 22'000 the banner is still up; at 22'000 it is gone and the
        // engine holds no alert.
        line.advanceTo(21'999);
        QVERIFY(banner.shown());
        line.advanceTo(22'000);
        QVERIFY(!banner.shown());
        QVERIFY(!engine.hasAlert());

        line.advanceTo(30'000);
        // The third alert comes at 30'000, so its deadline is 42'000. It is closed by hand at
        // 35'000, before that deadline.
        fail(u"c"_s);
        line.advanceTo(35'000);
        banner.close();
        line.advanceTo(41'000);
        // The fourth comes at 41'000, so its deadline is 53'000. Reaching 42'000 must not remove
        // it.
        const QUuid fourth = fail(u"d"_s);
        line.advanceTo(42'000); // the closed alert's time
        QCOMPARE(engine.alert()->id, fourth);
        line.advanceTo(52'999);
        QVERIFY(banner.shown());
        line.advanceTo(53'000);
        QVERIFY(!banner.shown());
    }

    void closedThenNewFailureShowsForTwelveSeconds()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(u"a"_s, State::queued, 1), makeRecord(u"b"_s, State::queued, 2) });
        ManualTimers timers;
        DownloadAlertController banner;
        banner.setTimers(timers.factory());
        banner.setEngine(&fixture.engine());
        fixture.engine().markFailed(*fixture.engine().index(recordID(u"a"_s)), problem(u"Primero"_s));
        ManualTimer *timer = timers.made.front();
        // Closing stops the countdown as well as hiding the banner.
        banner.close();
        QVERIFY(!banner.shown());
        QVERIFY(!timer->isActive());
        // After a close, the next failure starts the same timer again with the full 12 s.
        fixture.engine().markFailed(*fixture.engine().index(recordID(u"b"_s)), problem(u"Segundo"_s));
        QVERIFY(banner.shown());
        QVERIFY(timer->isActive());
        QCOMPARE(timer->lastDelay, std::chrono::milliseconds(12000));
        timer->fire();
        QVERIFY(!banner.shown());
    }

    void verDetallesOpensTheFailedTab()
    {
        EngineFixture fixture;
        fixture.seed({ makeRecord(u"a"_s, State::queued, 1) });
        ManualTimers timers;
        DownloadAlertController banner;
        banner.setTimers(timers.factory());
        banner.setEngine(&fixture.engine());
        fixture.engine().markFailed(*fixture.engine().index(recordID(u"a"_s)), problem(u"Primero"_s));
        bool tabWasFailedWhenPosted = false;
        QSignalSpy posted(&Notifications::instance(), &Notifications::showDownloadsRequested);
        // The connection uses `banner` as its context and the signal is emitted on this thread, so
        // the lambda runs during the emit. It records whether the tab had already switched and the
        // alert had been cleared before the request was posted.
        connect(&Notifications::instance(), &Notifications::showDownloadsRequested, &banner,
            [&] { tabWasFailedWhenPosted = fixture.engine().tab() == DownloadManager::Tab::failed && !fixture.engine().hasAlert(); });
        // Expected effects: one request to show downloads, the failed tab selected, the alert gone
        // and the banner hidden.
        banner.mostrar();
        QCOMPARE(posted.count(), 1);
        QVERIFY(tabWasFailedWhenPosted);
        QVERIFY(!banner.shown());
    }

    // --- Download button -----------------------------------------------------------------------

    void button_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<DownloadRecord>("record");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<bool>("menu");
        // Each menu item is written as "text:action". An empty action after the colon marks an
        // item that only shows information.
        QTest::addColumn<QStringList>("items");

        const QString id = u"m"_s;
        // A default record has an empty id, so button() seeds nothing and the button sees no
        // download.
        DownloadRecord none;
        QTest::newRow("none") << u"none"_s << none << 0.0 << u"Descargar"_s << u"Descargar para ver sin conexión"_s
                              << u"arrow.down.circle"_s << false << false << QStringList { u"Descargar:download"_s };
        DownloadRecord marked = sized(makeRecord(id, State::done), 1'500'000'000, 1'500'000'000);
        // A finished record marked for deletion is expected to show exactly like having no
        // download.
        marked.pendingDeletion = true;
        QTest::newRow("marked for deletion") << u"none"_s << marked << 0.0 << u"Descargar"_s
                                             << u"Descargar para ver sin conexión"_s << u"arrow.down.circle"_s << false
                                             << false << QStringList { u"Descargar:download"_s };
        // Queued, preparing and downloading all offer the same menu.
        const QStringList running { u"Pausar:pause"_s, u"Cancelar descarga:delete"_s };
        QTest::newRow("queued") << u"queued"_s << makeRecord(id, State::queued) << 0.0 << u"En cola"_s
                                << u"En cola: empezará en cuanto haya hueco"_s << u"clock"_s << false << false << running;
        QTest::newRow("preparing") << u"preparing"_s << makeRecord(id, State::preparing) << 0.0 << u"Preparando…"_s
                                   << u"Comprobando el archivo y el espacio"_s << QString() << false << false << running;
        // 456 of 1000 bytes is 45.6 %, shown as "46 %". A speed of 2'500'000.7 bytes per second is
        // shown as "2,5 MB/s".
        QTest::newRow("downloading 45.6 %")
            << u"downloading"_s << sized(makeRecord(id, State::downloading), 1000, 456) << 2'500'000.7
            << u"Descargando · 46 % · 2,5 MB/s"_s << u"Descargando 46 % · 2,5 MB/s. Pulsa para pausar."_s
            << u"pause.fill"_s << true << false << running;
        // With no total and no speed the text stops after the percent, "0 %".
        QTest::newRow("downloading without speed")
            << u"downloading"_s << sized(makeRecord(id, State::downloading), 0, 0) << 0.0 << u"Descargando · 0 %"_s
            << u"Descargando 0 %. Pulsa para pausar."_s << u"pause.fill"_s << true << false << running;
        QTest::newRow("paused 50 %") << u"paused"_s << sized(makeRecord(id, State::paused), 1000, 500) << 0.0
                                     << u"En pausa · 50 %"_s << u"En pausa 50 %. Pulsa para seguir."_s << u"arrow.down"_s
                                     << true << false
                                     << QStringList { u"Reanudar:resume"_s, u"Cancelar descarga:delete"_s };
        // A finished download opens a menu instead of acting on tap. The menu's first item repeats
        // the size with no action.
        QTest::newRow("done 1.5 GB") << u"done"_s << sized(makeRecord(id, State::done), 1'500'000'000, 1'500'000'000)
                                     << 0.0 << u"Descargado · 1,5 GB"_s << u"Descargado · 1,5 GB"_s
                                     << u"checkmark.circle.fill"_s << false << true
                                     << QStringList { u"Descargado · 1,5 GB:"_s, u"Borrar descarga:askDelete"_s };
        QTest::newRow("failed") << u"failed"_s << failedRecord(id, 0) << 0.0 << u"Error · Reintentar"_s
                                << u"Archivo no encontrado. El servidor respondió 404."_s
                                << u"exclamationmark.circle.fill"_s << false << true
                                << QStringList { u"Archivo no encontrado:"_s, u"Reintentar:resume"_s,
                                       u"Ver detalles del error:showFailed"_s, u"Quitar:delete"_s };
        // Without texts the fallback title serves as both the help and the first menu item.
        QTest::newRow("failed without texts")
            << u"failed"_s << failedRecord(id, 0, std::nullopt, std::nullopt) << 0.0 << u"Error · Reintentar"_s
            << u"Falló la descarga"_s << u"exclamationmark.circle.fill"_s << false << true
            << QStringList { u"Falló la descarga:"_s, u"Reintentar:resume"_s, u"Ver detalles del error:showFailed"_s,
                   u"Quitar:delete"_s };
    }
    void button()
    {
        QFETCH(QString, phase);
        QFETCH(DownloadRecord, record);
        QFETCH(double, speed);
        QFETCH(QString, text);
        QFETCH(QString, help);
        QFETCH(QString, icon);
        QFETCH(bool, ring);
        QFETCH(bool, menu);
        QFETCH(QStringList, items);
        EngineFixture fixture;
        // The record is only seeded when it has an id. The "none" row leaves the engine empty.
        fixture.seed(record.id.isEmpty() ? QList<DownloadRecord> {} : QList<DownloadRecord> { record });
        // A speed is only set when positive, so rows with 0.0 show no speed.
        if (speed > 0)
            fixture.engine().setSpeed(record.id, speed);
        DownloadButtonModel model;
        model.setEngine(&fixture.engine());
        // The request names item "m", the same item every record in the table was made for.
        model.setRequestValue(QVariant::fromValue(movieRequest(u"m"_s)));
        QVERIFY(model.isVisible());
        QCOMPARE(model.phase(), phase);
        QCOMPARE(model.text(), text);
        QCOMPARE(model.help(), help);
        QCOMPARE(model.icon(), icon);
        QCOMPARE(model.showsRing(), ring);
        QCOMPARE(model.opensMenu(), menu);
        QStringList shown;
        // Each item map is flattened to "text:action" so the whole menu compares as one list.
        for (const QVariant &item : model.menuItems()) {
            const QVariantMap map = item.toMap();
            shown.append(map.value(u"text"_s).toString() + u':' + map.value(u"action"_s).toString());
        }
        QCOMPARE(shown, items);
    }

    void buttonShowsNothing_data()
    {
        QTest::addColumn<QVariant>("request");
        PlaybackRequest live = movieRequest(u"c"_s);
        live.isLive = true;
        // No request at all and a live request are both expected to hide the button, leave its
        // text and menu empty, and make a tap create no download.
        QTest::newRow("no request") << QVariant();
        QTest::newRow("live") << QVariant::fromValue(live);
    }
    void buttonShowsNothing()
    {
        QFETCH(QVariant, request);
        EngineFixture fixture;
        DownloadButtonModel model;
        model.setEngine(&fixture.engine());
        model.setRequestValue(request);
        QVERIFY(!model.isVisible());
        QVERIFY(model.text().isEmpty());
        QVERIFY(model.menuItems().isEmpty());
        model.tap();
        QVERIFY(fixture.engine().records().isEmpty());
    }

    void ringNeverUnderThreePercent()
    {
        EngineFixture fixture;
        fixture.seed({ sized(makeRecord(u"m"_s, State::downloading), 1000, 0) });
        DownloadButtonModel model;
        model.setEngine(&fixture.engine());
        model.setRequestValue(QVariant::fromValue(movieRequest(u"m"_s)));
        // A transfer at 0 of 1000 bytes still shows the ring at 0.03. Once real progress passes
        // that, the true fraction is shown: 456 / 1000 = 0.456.
        QCOMPARE(model.ringFraction(), 0.03);
        fixture.engine().updateProgress(recordID(u"m"_s), 456, 1000);
        QCOMPARE(model.ringFraction(), 0.456);
    }

    void buttonActions()
    {
        EngineFixture fixture;
        fixture.starter->attaches = false;
        DownloadButtonModel model;
        model.setEngine(&fixture.engine());
        model.setRequestValue(QVariant::fromValue(movieRequest(u"m"_s)));
        const QString id = recordID(u"m"_s);
        // Not downloaded: a click asks for it.
        model.tap();
        QVERIFY(fixture.engine().record(id));
        QVERIFY(model.phase() != u"none"_s);
        // Running: a click pauses.
        model.tap();
        QCOMPARE(model.phase(), u"paused"_s);
        // Paused: a click resumes.
        model.tap();
        QVERIFY(model.phase() == u"queued"_s || model.phase() == u"preparing"_s);
        // The "delete" action cancels at once, with no confirmation, and the button goes back to
        // "none".
        model.trigger(u"delete"_s);
        QVERIFY(!fixture.engine().record(id));
        QCOMPARE(model.phase(), u"none"_s);
    }

    void deletingAFinishedDownloadAsksFirst()
    {
        EngineFixture fixture;
        fixture.seed({ sized(makeRecord(u"m"_s, State::done), 1'500'000'000, 1'500'000'000) });
        DownloadButtonModel model;
        model.setEngine(&fixture.engine());
        model.setRequestValue(QVariant::fromValue(movieRequest(u"m"_s)));
        // The text is expected to change language on the next read; English uses a dot, as in "1.5
        // GB".
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(model.text(), u"Downloaded · 1.5 GB"_s);
        Localized::setCurrent(AppLanguage::spanish);
        QSignalSpy asked(&model, &DownloadButtonModel::deleteConfirmationRequested);
        // "askDelete" only emits the request for confirmation; the record stays until
        // confirmDelete.
        model.trigger(u"askDelete"_s);
        QCOMPARE(asked.count(), 1);
        QVERIFY(fixture.engine().record(recordID(u"m"_s)));
        model.confirmDelete();
        QVERIFY(!fixture.engine().record(recordID(u"m"_s)));
        // Once the record is removed, the button reads "Descargar" again.
        QCOMPARE(model.text(), u"Descargar"_s);
    }

    void failedDetailsOpenTheFailedTab()
    {
        EngineFixture fixture;
        fixture.seed({ failedRecord(u"m"_s, 0) });
        DownloadButtonModel model;
        model.setEngine(&fixture.engine());
        model.setRequestValue(QVariant::fromValue(movieRequest(u"m"_s)));
        bool tabWasFailed = false;
        QSignalSpy posted(&Notifications::instance(), &Notifications::showDownloadsRequested);
        // The lambda runs during the emit, so it records whether the tab was already "failed" when
        // the request was posted.
        connect(&Notifications::instance(), &Notifications::showDownloadsRequested, &model,
            [&] { tabWasFailed = fixture.engine().tab() == DownloadManager::Tab::failed; });
        model.trigger(u"showFailed"_s);
        QCOMPARE(posted.count(), 1);
        QVERIFY(tabWasFailed);
    }

    // --- Season button -------------------------------------------------------------------------

    void season_data()
    {
        // Each entry stands for one episode in order: -1 means it was never asked for, otherwise
        // it is a State value.
        QTest::addColumn<QList<int>>("states"); // -1 never asked, else a State
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("help");
        QTest::addColumn<bool>("enabled");
        const int done = int(State::done), failed = int(State::failed), paused = int(State::paused),
                  queued = int(State::queued);
        // 3 done out of 10 episodes, and 2 failed. The 5 never asked plus the 2 failed make 7 left
        // to download.
        QTest::newRow("3 done, 2 failed, 5 never asked")
            << QList<int> { done, -1, failed, done, -1, -1, failed, done, -1, -1 }
            << u"Descargar el resto · 3 de 10 · 2 con error"_s << u"arrow.down.circle"_s
            << u"7 episodios por descargar"_s << true;
        // When every episode has failed, the text offers the whole season again, and all 10 count
        // as left to download.
        QTest::newRow("all failed") << QList<int>(10, failed) << u"Descargar temporada"_s << u"arrow.down.circle"_s
                                    << u"10 episodios por descargar"_s << true;
        // Paused, finished and running seasons all disable the button, each with its own help
        // text.
        QTest::newRow("all paused") << QList<int>(10, paused) << u"En pausa · 0 de 10"_s << u"pause.circle"_s
                                    << u"Reanuda las descargas desde la pestaña Descargas"_s << false;
        QTest::newRow("all done") << QList<int>(10, done) << u"Temporada descargada"_s << u"checkmark.circle"_s
                                  << u"Todos los episodios están descargados"_s << false;
        QTest::newRow("running") << QList<int> { done, queued } << u"Descargando · 1 de 2"_s << u"arrow.down.circle"_s
                                 << u"Los episodios se están descargando"_s << false;
    }
    void season()
    {
        QFETCH(QList<int>, states);
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        QFETCH(QString, help);
        QFETCH(bool, enabled);
        EngineFixture fixture;
        fixture.starter->attaches = false;
        QList<PlaybackRequest> requests;
        QList<DownloadRecord> records;
        QStringList missing;
        // One request is made per episode, numbered from 1. Only episodes with a state get a
        // record, whose minute is the episode's position.
        for (int at = 0; at < states.size(); ++at) {
            const PlaybackRequest request = episodeRequest(u"Serie"_s, 1, at + 1);
            requests.append(request);
            // Failed episodes count as missing just like those never asked for.
            if (states.at(at) < 0 || states.at(at) == int(State::failed))
                missing.append(*request.itemID);
            if (states.at(at) < 0)
                continue;
            DownloadRecord record = makeRecord(*request.itemID, State(states.at(at)), at);
            record.seriesName = u"Serie"_s;
            records.append(record);
        }
        fixture.seed(records);
        SeasonDownloadModel model;
        model.setEngine(&fixture.engine());
        model.setRequests(requests);
        QCOMPARE(model.text(), text);
        QCOMPARE(model.symbol(), symbol);
        QCOMPARE(model.help(), help);
        QCOMPARE(model.isEnabled(), enabled);
        if (!enabled)
            return;
        const qsizetype before = fixture.engine().records().size();
        // A click must leave nothing missing in the summary.
        model.click();
        // Every missing episode is asked for, in episode order.
        QStringList asked;
        // Records created by the click are read from the end of the engine's list, so this assumes
        // new records are added after the seeded ones.
        for (const DownloadRecord &record : fixture.engine().records().mid(before))
            asked.append(record.itemID);
        QStringList created;
        for (const QString &item : missing) {
            // Only episodes with no record at all should produce a new record, in episode order.
            // The failed ones already have a record, so they must not be created again.
            if (!std::any_of(records.cbegin(), records.cend(), [&](const DownloadRecord &r) { return r.itemID == item; }))
                created.append(item);
        }
        QCOMPARE(asked, created);
        QCOMPARE(model.summary().missing.size(), 0);
    }

    // With no engine and no requests, the season button is both hidden and disabled.
    void emptySeasonShowsNothing()
    {
        SeasonDownloadModel model;
        QVERIFY(!model.isVisible());
        QVERIFY(!model.isEnabled());
    }
};

// QTEST_MAIN creates the application and runs each private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDownloadsViewModels)
#include "tst_downloadsviewmodels.moc"
