/*
 * Drives the programme guide store through a fake host: a loader that hands back promises the test
 * fulfils, a playlist kind lookup and a selected playlist, all on a clock the test sets by hand.
 * The tests cover the load queue (three loads at once, urgent keys jump ahead, withdrawn keys
 * never start), how long an answered channel waits before it may be asked again, the state a key
 * reads as (loading, no guide, programmes), keys taken from items and playback requests, and the
 * text and progress helpers. Answers are delivered by finishing a promise and then pumping the
 * event loop, so the store handles the completion before the test checks it.
 */
#include "foundation/Localized.h"
#include "metadata/EPGStore.h"

#include <QPromise>
#include <QTest>

#include <memory>

namespace {

// Known to the host as an xtream playlist; the keys tests show that only this kind yields guide
// keys.
const QUuid panelID = QUuid::fromString(QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
// Known to the host as a remoteURL playlist; items in it get no key.
const QUuid listID = QUuid::fromString(QStringLiteral("{22222222-2222-2222-2222-222222222222}"));
// Fixed start for the rig's clock; every programme time in the tests is an offset in seconds from
// it.
const QDateTime base(QDate(2026, 3, 4), QTime(21, 0), Qt::LocalTime);

EPGClave key(const QString &stream)
{
    return EPGClave { panelID, stream };
}

EPGEntry programme(const QString &id, const QDateTime &start, const QDateTime &end)
{
    return EPGEntry { id, QStringLiteral("Programa ") + id, QString(), start, end };
}

// Three rounds of deferred deletes and event processing, so a completion that posts further events
// is fully handled before the test looks.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A guide with a fake store: two playlists, a loader whose answers the test gives, and a real
// clock the test moves.
struct Rig
{
    EPGStore guide;
    // A bare object passed to setStore as the store; the host callbacks below supply all of the
    // store's behaviour.
    QObject store;
    // Read by the guide through setNow, but the guide's own clock moves only when tick() is
    // called.
    QDateTime now = base;
    QUuid selected = panelID;
    QHash<QUuid, PlaylistKind> playlists { { panelID, PlaylistKind::xtream }, { listID, PlaylistKind::remoteURL } };
    // Stream ids in the order the loader was called; tests count it to see whether a load started.
    QList<QString> asked;
    // Unfinished loads by stream id; answer() removes the entry it finishes.
    QHash<QString, std::shared_ptr<QPromise<QList<EPGEntry>>>> pending;

    Rig()
    {
        // Stopping the clock makes tick() the only way the guide's time moves, and the tick right
        // after setNow puts it at base.
        guide.stopClock();
        guide.setNow([this] { return now; });
        guide.tick();
        guide.setStore(&store,
            EPGStore::Host {
                [this](const QUuid &, const QString &stream, int limit) {
                    // The guide always asks for 12 entries; the assert only fires in debug builds.
                    Q_ASSERT(limit == 12);
                    asked.append(stream);
                    auto promise = std::make_shared<QPromise<QList<EPGEntry>>>();
                    // start() marks the future as running, so the guide treats the key as loading
                    // until finish().
                    promise->start();
                    pending.insert(stream, promise);
                    return promise->future();
                },
                [this](const QUuid &id) -> std::optional<PlaylistKind> {
                    return playlists.contains(id) ? std::optional(playlists.value(id)) : std::nullopt;
                },
                [this]() -> std::optional<QUuid> { return selected; },
            });
    }

    void answer(const QString &stream, const QList<EPGEntry> &entries)
    {
        // A failing QVERIFY here returns from answer() only; the failure is recorded and the test
        // carries on.
        auto promise = pending.take(stream);
        QVERIFY(promise);
        promise->addResult(entries);
        promise->finish();
        settle();
    }
    // Moves the real clock and lets the guide clock catch up.
    void advance(qint64 seconds)
    {
        now = now.addSecs(seconds);
        guide.tick();
    }
};

} // namespace

class EPGStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    // nullopt requests ask nothing. Asking again for a key already loading neither loads it twice
    // nor queues it, urgent or not. A nullopt key reads as having no guide, no current programme
    // and no programmes.
    void missingOrLoadingKeyChangesNothing()
    {
        Rig rig;
        rig.guide.solicitar(std::nullopt, true);
        rig.guide.solicitar(std::nullopt, false);
        QVERIFY(rig.asked.isEmpty());
        rig.guide.solicitar(key(QStringLiteral("1")), false);
        QCOMPARE(rig.asked, QList<QString>({ QStringLiteral("1") }));
        for (bool urgent : { false, true })
            rig.guide.solicitar(key(QStringLiteral("1")), urgent);
        QCOMPARE(rig.asked.size(), 1);
        QVERIFY(rig.guide.cola().isEmpty());
        QCOMPARE(rig.guide.enCurso(), 1);
        QVERIFY(rig.guide.sinGuia(std::nullopt));
        QVERIFY(!rig.guide.actual(std::nullopt));
        QVERIFY(rig.guide.programas(std::nullopt).isEmpty());
    }

    void queueOrder()
    {
        Rig rig;
        for (const char *stream : { "a", "b", "c" })
            rig.guide.solicitar(key(QString::fromLatin1(stream)), false);
        QCOMPARE(rig.guide.enCurso(), 3);
        // Three run; further keys wait.
        rig.guide.solicitar(key(QStringLiteral("d")), false);
        rig.guide.solicitar(key(QStringLiteral("e")), false);
        rig.guide.solicitar(key(QStringLiteral("d")), false);
        QCOMPARE(rig.guide.cola(), QList<EPGClave>({ key(QStringLiteral("d")), key(QStringLiteral("e")) }));
        // Urgent moves a queued key to the front; a new urgent key goes before all.
        rig.guide.solicitar(key(QStringLiteral("e")), true);
        QCOMPARE(rig.guide.cola(), QList<EPGClave>({ key(QStringLiteral("e")), key(QStringLiteral("d")) }));
        rig.guide.solicitar(key(QStringLiteral("f")), true);
        QCOMPARE(rig.guide.cola(), QList<EPGClave>({ key(QStringLiteral("f")), key(QStringLiteral("e")), key(QStringLiteral("d")) }));
        // One ends: the first waiting key starts.
        rig.answer(QStringLiteral("b"), {});
        QCOMPARE(rig.asked.last(), QStringLiteral("f"));
        QCOMPARE(rig.guide.enCurso(), 3);
        QCOMPARE(rig.guide.cargando().size(), 3);
    }

    void waitsAfterAnswer_data()
    {
        QTest::addColumn<QList<EPGEntry>>("answer");
        QTest::addColumn<qint64>("wait");
        const QDateTime now = base;
        // Seconds before a key may be loaded again: 1800 after an empty answer or one with a
        // programme on air, 600 when nothing has started yet, 60 when everything has ended.
        QTest::newRow("empty answer") << QList<EPGEntry>() << qint64(1800);
        QTest::newRow("all ended") << QList<EPGEntry>({ programme("1", now.addSecs(-7200), now.addSecs(-3600)) }) << qint64(60);
        QTest::newRow("none on air yet")
            << QList<EPGEntry>({ programme("1", now.addSecs(3600), now.addSecs(7200)) }) << qint64(600);
        QTest::newRow("on air") << QList<EPGEntry>({ programme("1", now.addSecs(-600), now.addSecs(3 * 3600)) }) << qint64(1800);
    }

    void waitsAfterAnswer()
    {
        QFETCH(QList<EPGEntry>, answer);
        QFETCH(qint64, wait);
        Rig rig;
        const EPGClave channel = key(QStringLiteral("7"));
        rig.guide.solicitar(channel, false);
        // The answer arrives a moment after the clock's last tick.
        rig.now = rig.now.addSecs(5);
        rig.answer(QStringLiteral("7"), answer);
        QCOMPARE(rig.guide.guias().value(channel), answer);
        // Right after it, the guide clock is behind the answer: no wait is over.
        rig.guide.solicitar(channel, true);
        QCOMPARE(rig.asked.size(), 1);
        rig.now = rig.now.addSecs(wait - 1);
        rig.guide.tick();
        rig.guide.solicitar(channel, false);
        QCOMPARE(rig.asked.size(), 1);
        rig.advance(1);
        rig.guide.solicitar(channel, false);
        QCOMPARE(rig.asked.size(), 2);
    }

    // "a", "b" and "c" are loading and "d" is queued. Abandoning a running key leaves its load
    // alone and its answer is still stored; abandoning a queued key removes it; abandoning nullopt
    // does nothing.
    void abandonKeepsRunningAnswer()
    {
        Rig rig;
        for (const char *stream : { "a", "b", "c", "d" })
            rig.guide.solicitar(key(QString::fromLatin1(stream)), false);
        rig.guide.abandonar(key(QStringLiteral("a")));
        rig.guide.abandonar(key(QStringLiteral("d")));
        rig.guide.abandonar(std::nullopt);
        QVERIFY(rig.guide.cola().isEmpty());
        QVERIFY(rig.guide.cargando().contains(key(QStringLiteral("a"))));
        const QList<EPGEntry> entries { programme("x", base.addSecs(-60), base.addSecs(60)) };
        rig.answer(QStringLiteral("a"), entries);
        QCOMPARE(rig.guide.actual(key(QStringLiteral("a")))->id, QStringLiteral("x"));
        // "d" was withdrawn: it never starts.
        QVERIFY(!rig.asked.contains(QStringLiteral("d")));
    }

    // "a" to "c" are loading, "d" and "e" queued. Once the panel playlist is unknown and another
    // is selected, the queued keys are dropped when "a" ends instead of starting, so only three
    // loads were ever asked; "d" gets no guide entry and does not read as having no guide.
    void droppedWhenPlaylistGoneOrNoStore()
    {
        Rig rig;
        for (const char *stream : { "a", "b", "c", "d", "e" })
            rig.guide.solicitar(key(QString::fromLatin1(stream)), false);
        rig.playlists.remove(panelID);
        rig.selected = listID;
        rig.answer(QStringLiteral("a"), {});
        QCOMPARE(rig.asked.size(), 3);
        QVERIFY(rig.guide.cola().isEmpty());
        QVERIFY(!rig.guide.guias().contains(key(QStringLiteral("d"))));
        QVERIFY(!rig.guide.sinGuia(key(QStringLiteral("d"))));
    }

    void programmesAtTheClock()
    {
        Rig rig;
        const EPGClave channel = key(QStringLiteral("1"));
        // At the clock time base, programme "20" ends exactly then, so it is no longer listed;
        // "21" is both current and next here, and it is the only programme returned.
        const QDateTime eight = base.addSecs(-3600), nine = base, ten = base.addSecs(3600);
        rig.guide.solicitar(channel, false);
        rig.answer(QStringLiteral("1"), { programme("20", eight, nine), programme("21", nine, ten) });
        QCOMPARE(rig.guide.actual(channel)->id, QStringLiteral("21"));
        QCOMPARE(rig.guide.siguiente(channel)->id, QStringLiteral("21"));
        QCOMPARE(rig.guide.programas(channel).size(), 1);
        // Through QML: opaque keys and maps.
        const QVariant value = EPGStore::keyValue(channel);
        QCOMPARE(rig.guide.actual(value).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Programa 21"));
        QVERIFY(rig.guide.actual(QVariant()).toMap().isEmpty());
        QCOMPARE(rig.guide.programas(value).size(), 1);
    }

    void sinGuiaPerState()
    {
        Rig rig;
        const EPGClave channel = key(QStringLiteral("1"));
        QVERIFY(rig.guide.sinGuia(std::nullopt));
        // A key that was never asked for does not read as having no guide.
        QVERIFY(!rig.guide.sinGuia(channel)); // never asked
        rig.guide.solicitar(channel, true);
        QVERIFY(!rig.guide.sinGuia(channel)); // loading
        rig.answer(QStringLiteral("1"), {});
        QVERIFY(rig.guide.sinGuia(channel)); // empty answer
        // An empty answer waits 1800 s, and here the answer came at the tick time, so 1800 s is
        // exactly enough to ask again.
        rig.advance(1800);
        rig.guide.solicitar(channel, true);
        QVERIFY(!rig.guide.sinGuia(channel)); // loading again
        rig.answer(QStringLiteral("1"), { programme("p", base, base.addSecs(7200)) });
        QVERIFY(!rig.guide.sinGuia(channel)); // on air
        rig.advance(7200);
        // The clock is now past base+7200, the end of the only programme, so the channel reads as
        // having no guide again.
        QVERIFY(rig.guide.sinGuia(channel)); // everything ended
    }

    void guideViewPerState()
    {
        Rig rig;
        const EPGClave channel = key(QStringLiteral("1"));
        QCOMPARE(rig.guide.vista(std::nullopt), EPGStore::Vista::SinGuia);
        // Unlike sinGuia, the view reads a key that was never answered as loading.
        QCOMPARE(rig.guide.vista(channel), EPGStore::Vista::Cargando); // never answered
        rig.guide.solicitar(channel, true);
        QCOMPARE(rig.guide.vista(channel), EPGStore::Vista::Cargando);
        rig.answer(QStringLiteral("1"), {});
        QCOMPARE(rig.guide.vista(channel), EPGStore::Vista::SinGuia);
        rig.advance(1800);
        rig.guide.solicitar(channel, true);
        rig.answer(QStringLiteral("1"), { programme("p", base, base.addSecs(7200)) });
        QCOMPARE(rig.guide.vista(channel), EPGStore::Vista::Programas);
    }

    void quedan_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        // The time left is rounded up to whole minutes and shown as hours plus minutes: 20 s → 1
        // min, 59 min 30 s → 60 min → 1 h, 61 min → 1 h 1 min. A programme that has already ended
        // still shows 1 min.
        QTest::newRow("20 s") << qint64(20) << "quedan 1 min" << "1 min left";
        QTest::newRow("59 min 30 s") << qint64(59 * 60 + 30) << "quedan 1 h" << "1 h left";
        QTest::newRow("61 min") << qint64(61 * 60) << "quedan 1 h 1 min" << "1 h 1 min left";
        QTest::newRow("120 min") << qint64(120 * 60) << "quedan 2 h" << "2 h left";
        QTest::newRow("ended") << qint64(-600) << "quedan 1 min" << "1 min left";
    }

    void quedan()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        Rig rig;
        const EPGEntry entry = programme("p", base.addSecs(-3600), base.addSecs(secondsLeft));
        QCOMPARE(rig.guide.quedan(entry), spanish);
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(rig.guide.quedan(entry), english);
        // The map form of the entry from entryMap gives the same text as the entry itself.
        QCOMPARE(rig.guide.quedan(EPGStore::entryMap(entry)), english);
        Localized::setCurrent(AppLanguage::spanish);
    }

    void horaIsTheSameInBothLanguages()
    {
        const QDateTime fivePastNine(QDate(2026, 3, 4), QTime(21, 5), Qt::LocalTime);
        // Times use the 24-hour "HH:mm" form whichever language is current.
        QCOMPARE(EPGStore::hora(fivePastNine), QStringLiteral("21:05"));
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(EPGStore::hora(fivePastNine), QStringLiteral("21:05"));
        Localized::setCurrent(AppLanguage::spanish);
    }

    void progreso_data()
    {
        QTest::addColumn<qint64>("startOffset");
        QTest::addColumn<qint64>("endOffset");
        QTest::addColumn<double>("fraction");
        // The fraction is elapsed time over length, clamped to 0..1: from -60 to +60 at base gives
        // 60/120 = 0.5. A zero or negative length gives 0.
        QTest::newRow("before") << qint64(60) << qint64(120) << 0.0;
        QTest::newRow("halfway") << qint64(-60) << qint64(60) << 0.5;
        QTest::newRow("after") << qint64(-120) << qint64(-60) << 1.0;
        QTest::newRow("end equals start") << qint64(-60) << qint64(-60) << 0.0;
        QTest::newRow("end before start") << qint64(60) << qint64(-60) << 0.0;
    }

    void progreso()
    {
        QFETCH(qint64, startOffset);
        QFETCH(qint64, endOffset);
        QFETCH(double, fraction);
        QCOMPARE(EPGStore::progreso(programme("p", base.addSecs(startOffset), base.addSecs(endOffset)), base), fraction);
    }

    void keys_data()
    {
        QTest::addColumn<QUuid>("selected");
        QTest::addColumn<QString>("itemID");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("itemHasKey");
        // A key needs a live item whose id starts with "live-" in an xtream playlist; the key's
        // stream is the item's streamID. The list playlist, a bare id, radio and movie all get
        // none.
        QTest::newRow("panel channel") << panelID << "live-42" << int(MediaKind::live) << true;
        QTest::newRow("list playlist") << listID << "live-42" << int(MediaKind::live) << false;
        QTest::newRow("id without live-") << panelID << "42" << int(MediaKind::live) << false;
        QTest::newRow("radio station") << panelID << "radio-42" << int(MediaKind::radio) << false;
        QTest::newRow("movie") << panelID << "movie-42" << int(MediaKind::movie) << false;
    }

    void keys()
    {
        QFETCH(QUuid, selected);
        QFETCH(QString, itemID);
        QFETCH(int, kind);
        QFETCH(bool, itemHasKey);
        Rig rig;
        rig.selected = selected;
        MediaItem item;
        item.id = itemID;
        item.streamID = QStringLiteral("42");
        item.kind = MediaKind(kind);
        const std::optional<EPGClave> itemKey = rig.guide.clave(item);
        QCOMPARE(itemKey.has_value(), itemHasKey);
        if (itemHasKey)
            QCOMPARE(*itemKey, (EPGClave { selected, QStringLiteral("42") }));

        // A request is matched against its own playlist, not the selected one.
        PlaybackRequest request;
        // Radio requests are marked live too, yet still get no key, so the kind and id prefix
        // decide and not only the live flag.
        request.isLive = kind != int(MediaKind::movie);
        request.kind = MediaKind(kind);
        request.itemID = itemID;
        request.playlistID = selected;
        const std::optional<EPGClave> requestKey = rig.guide.clave(request);
        QCOMPARE(requestKey.has_value(), itemHasKey);
        if (itemHasKey)
            QCOMPARE(requestKey->streamID, QStringLiteral("42"));
    }

    // A request's key also needs the live flag and a playlist id that the host knows as xtream;
    // which playlist is selected does not matter.
    void requestKeyNeedsPanelAndLiveFlag()
    {
        Rig rig;
        PlaybackRequest request;
        request.isLive = true;
        request.kind = MediaKind::live;
        request.itemID = QStringLiteral("live-9");
        request.playlistID = panelID;
        rig.selected = listID; // another playlist selected: the request still has its key
        QVERIFY(rig.guide.clave(request).has_value());
        request.isLive = false;
        QVERIFY(!rig.guide.clave(request).has_value());
        request.isLive = true;
        request.playlistID.reset();
        QVERIFY(!rig.guide.clave(request).has_value());
        request.playlistID = QUuid::createUuid(); // not a known playlist
        QVERIFY(!rig.guide.clave(request).has_value());
    }

    // A guide without a store gives no keys, and its requests neither queue nor load.
    void noStoreNoKeys()
    {
        EPGStore guide;
        MediaItem item;
        item.id = QStringLiteral("live-1");
        item.streamID = QStringLiteral("1");
        QVERIFY(!guide.clave(item));
        guide.solicitar(EPGClave { panelID, QStringLiteral("1") }, true);
        QVERIFY(guide.cola().isEmpty());
        QVERIFY(guide.cargando().isEmpty());
    }

    // The revision grows when a load starts, when an answer arrives and when the clock ticks, so
    // anything bound to it sees each of these changes.
    void revisionMovesWithClockAndLoading()
    {
        Rig rig;
        const int before = rig.guide.revision();
        rig.guide.solicitar(key(QStringLiteral("1")), false);
        QVERIFY(rig.guide.revision() > before);
        const int loading = rig.guide.revision();
        rig.answer(QStringLiteral("1"), {});
        QVERIFY(rig.guide.revision() > loading);
        const int answered = rig.guide.revision();
        rig.advance(30);
        QVERIFY(rig.guide.revision() > answered);
    }

    void cancelledLoadCountsAsEmpty()
    {
        Rig rig;
        rig.guide.solicitar(key(QStringLiteral("1")), false);
        auto promise = rig.pending.take(QStringLiteral("1"));
        // A load cancelled before it finishes is handled like an empty answer: nothing stays
        // loading, the running count goes back to 0 and the key reads as having no guide.
        promise->future().cancel();
        promise->finish();
        settle();
        QVERIFY(rig.guide.cargando().isEmpty());
        QCOMPARE(rig.guide.enCurso(), 0);
        QVERIFY(rig.guide.sinGuia(key(QStringLiteral("1"))));
    }
};

// Runs every private slot under a QCoreApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(EPGStoreTest)
#include "tst_epgstore.moc"
