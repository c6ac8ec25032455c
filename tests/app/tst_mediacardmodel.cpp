/*
 * Tests MediaCardModel against a real EPGStore whose host callbacks are fakes. Each guide fetch is
 * logged in m_asked and left as an unfinished promise in m_pending until a test calls answer, so a
 * test decides when programme data arrives. init builds a fresh guide for every test, with its
 * clock stopped and fixed at 20:30 local time. The AppStore, the in-memory keychain and Spanish as
 * the language are set up once for the whole run, so expected strings are Spanish unless a test
 * switches language.
 */
#include "catalogue/MediaCardModel.h"

#include "ManualTimers.h"
#include "TestEnvironment.h"
#include "app/Application.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <QPromise>
#include <QTest>

#include <memory>

namespace {

// The kind callback in init maps this ID to an xtream playlist and listID to a remoteURL one.
// m_selected decides which of the two the guide sees as selected.
const QUuid panelID = QUuid::fromString(QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
const QUuid listID = QUuid::fromString(QStringLiteral("{22222222-2222-2222-2222-222222222222}"));

// For example, channel("5") gives id "live-5", streamID "5" and kind live. The guide keys its
// requests on the stream, not on the id.
MediaItem channel(const QString &stream, const QString &name = QStringLiteral("Canal"))
{
    MediaItem item;
    item.id = QStringLiteral("live-") + stream;
    item.streamID = stream;
    item.name = name;
    item.kind = MediaKind::live;
    return item;
}

} // namespace

class MediaCardModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    ManualTimers m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<EPGStore> m_guide;
    // Handed to setStore as the store object. The Host callbacks do the real work.
    QObject m_fakeStore;
    // Returned by the selected-playlist callback. init resets it, so a test that changes it
    // affects only itself.
    QUuid m_selected = panelID;
    QList<QString> m_asked;
    // Keyed by stream. A second request for the same stream replaces the earlier promise, because
    // QHash::insert overwrites.
    QHash<QString, std::shared_ptr<QPromise<QList<EPGEntry>>>> m_pending;
    QDateTime m_now;

    // The guide is attached before the item is set. The caller owns the card, and destroying it is
    // itself tested to withdraw its request.
    std::unique_ptr<MediaCardModel> card(const MediaItem &item)
    {
        auto model = std::make_unique<MediaCardModel>();
        model->setGuide(m_guide.get());
        model->setItem(item);
        return model;
    }

    // Takes the promise out so the same request cannot be answered twice. The short wait runs the
    // event loop so the finished future reaches the model before the test checks it.
    void answer(const QString &stream, const QList<EPGEntry> &entries)
    {
        auto promise = m_pending.take(stream);
        QVERIFY(promise);
        promise->addResult(entries);
        promise->finish();
        QTest::qWait(10);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing reaches a real keychain. The store gets manual timers and is installed as the
        // application's store for every test.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        m_store = std::make_unique<AppStore>(m_timers.factory());
        NabrioApp::useStore(m_store.get());
        Localized::setCurrent(AppLanguage::spanish);
    }

    // Detaches the store from the application before m_store is destroyed with the test object.
    void cleanupTestCase() { NabrioApp::useStore(nullptr); }

    void init()
    {
        m_now = QDateTime(QDate(2026, 3, 4), QTime(20, 30), Qt::LocalTime);
        m_selected = panelID;
        m_asked.clear();
        m_pending.clear();
        m_guide = std::make_unique<EPGStore>();
        // The guide's time now comes only from m_now. tick makes the guide read it once before any
        // card asks.
        m_guide->stopClock();
        m_guide->setNow([this] { return m_now; });
        m_guide->tick();
        m_guide->setStore(&m_fakeStore,
            EPGStore::Host {
                [this](const QUuid &, const QString &stream, int) {
                    m_asked.append(stream);
                    auto promise = std::make_shared<QPromise<QList<EPGEntry>>>();
                    promise->start();
                    m_pending.insert(stream, promise);
                    return promise->future();
                },
                [](const QUuid &id) -> std::optional<PlaylistKind> {
                    if (id == panelID)
                        return PlaylistKind::xtream;
                    if (id == listID)
                        return PlaylistKind::remoteURL;
                    return std::nullopt;
                },
                [this]() -> std::optional<QUuid> { return m_selected; },
            });
    }

    // The rows show the rule: parts of one character are skipped, the first two remaining parts
    // give one letter each, and digits count as letters. Punctuation separates parts, so "A B"
    // gives an empty result.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("one-character part dropped") << "BBC 1 HD" << "BH";
        QTest::newRow("first two parts") << "Canal del Sur" << "CD";
        QTest::newRow("only one-character parts") << "A B" << "";
        QTest::newRow("digits count") << "24 Horas" << "2H";
        QTest::newRow("punctuation splits") << "la-sexta.tv" << "LS";
        QTest::newRow("empty") << "" << "";
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(MediaCardModel::initialsOf(name), initials);
    }

    // The rows set the order. A programme on air comes before the group title, and the group title
    // before the genre. A group title that is present but empty blanks the line instead of falling
    // back to the genre. The tool tip appears only while on air.
    void secondLine_data()
    {
        QTest::addColumn<bool>("onAir");
        QTest::addColumn<std::optional<QString>>("groupTitle");
        QTest::addColumn<std::optional<QString>>("genre");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("toolTip");
        const auto none = std::optional<QString>();
        QTest::newRow("on air") << true << std::optional<QString>("Noticias") << none << "Telediario"
                                << "Ahora: Telediario · 20:00–21:00";
        QTest::newRow("group title") << false << std::optional<QString>("Noticias") << std::optional<QString>("Drama") << "Noticias"
                                     << "";
        QTest::newRow("genre without group title") << false << none << std::optional<QString>("Drama") << "Drama" << "";
        QTest::newRow("empty group title hides it") << false << std::optional<QString>("") << std::optional<QString>("Drama") << ""
                                                    << "";
        QTest::newRow("nothing") << false << none << none << "" << "";
    }

    void secondLine()
    {
        QFETCH(bool, onAir);
        QFETCH(std::optional<QString>, groupTitle);
        QFETCH(std::optional<QString>, genre);
        QFETCH(QString, line);
        QFETCH(QString, toolTip);
        MediaItem item = channel(QStringLiteral("5"));
        item.group.set(&MediaGroup::groupTitle, groupTitle);
        item.details.edit().genre = genre;
        auto model = card(item);
        model->appear();
        // With the programme running from 20:00 to 21:00 and the clock at 20:30, progress is 30/60
        // = 0.5.
        const QDateTime eight(QDate(2026, 3, 4), QTime(20, 0), Qt::LocalTime);
        answer(QStringLiteral("5"),
            onAir ? QList<EPGEntry> { EPGEntry { QStringLiteral("1"), QStringLiteral("Telediario"), QString(), eight, eight.addSecs(3600) } }
                  : QList<EPGEntry>());
        QCOMPARE(model->onAir(), onAir);
        QCOMPARE(model->secondLine(), line);
        QCOMPARE(model->onAirToolTip(), toolTip);
        QCOMPARE(model->progress(), onAir ? 0.5 : 0.0);
    }

    void guideRequestsFollowTheScreen()
    {
        auto model = card(channel(QStringLiteral("7")));
        QVERIFY(m_asked.isEmpty()); // not on screen yet
        // Three others run, so the card's key waits in the queue.
        for (const char *stream : { "a", "b", "c" })
            m_guide->solicitar(EPGClave { panelID, QString::fromLatin1(stream) }, false);
        model->appear();
        // The queue holds only this card's key, because a, b and c were already running.
        QCOMPARE(m_guide->cola(), QList<EPGClave>({ EPGClave { panelID, QStringLiteral("7") } }));
        model->disappear();
        QVERIFY(m_guide->cola().isEmpty());
        // Reused for another channel while on screen: the old request goes, the new one comes.
        model->appear();
        model->setItem(channel(QStringLiteral("8")));
        QCOMPARE(m_guide->cola(), QList<EPGClave>({ EPGClave { panelID, QStringLiteral("8") } }));
        // Destroyed while on screen: withdrawn.
        model.reset();
        QVERIFY(m_guide->cola().isEmpty());
    }

    // No guide request is made for a live channel while a remoteURL list is selected, or for a
    // movie whatever playlist is selected. The same cards then check the poster and symbol
    // fallbacks for each kind.
    void noRequestForAListChannelOrAMovie()
    {
        m_selected = listID;
        auto live = card(channel(QStringLiteral("9")));
        live->appear();
        QVERIFY(!live->requestedKey());
        m_selected = panelID;
        MediaItem film;
        film.id = QStringLiteral("movie-3");
        film.kind = MediaKind::movie;
        film.name = QStringLiteral("Película 1080p");
        auto movie = card(film);
        movie->appear();
        QVERIFY(!movie->requestedKey());
        QVERIFY(m_asked.isEmpty());
        QVERIFY(!live->onAir());
        // The tag is taken from the name "Película 1080p" and shown in upper case.
        QCOMPARE(movie->qualityTag(), QStringLiteral("1080P"));
        QVERIFY(movie->tall());
        QCOMPARE(movie->fallbackSymbol(), QStringLiteral("film.fill"));
        QVERIFY(movie->posterFallback().isValid());
        QVERIFY(!live->posterFallback().isValid());
        QCOMPARE(live->fallbackSymbol(), QStringLiteral("play.tv.fill"));
    }

    // Only movie and series entries show a year. " 2019-05-01" gives "2019", so leading space is
    // trimmed and the first four digits are kept. Fewer than four digits, or a non-digit among
    // them, shows nothing.
    void yearOnlyFromTheEntryUntilMetadataArrives_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<QString>>("year");
        QTest::addColumn<QString>("shown");
        QTest::newRow("movie") << int(MediaKind::movie) << std::optional<QString>(" 2019-05-01") << "2019";
        QTest::newRow("too short") << int(MediaKind::series) << std::optional<QString>("19") << "";
        QTest::newRow("not digits") << int(MediaKind::movie) << std::optional<QString>("20x9") << "";
        QTest::newRow("live channel") << int(MediaKind::live) << std::optional<QString>("2019") << "";
    }

    void yearOnlyFromTheEntryUntilMetadataArrives()
    {
        QFETCH(int, kind);
        QFETCH(std::optional<QString>, year);
        QFETCH(QString, shown);
        MediaItem item = channel(QStringLiteral("1"), QStringLiteral("Título"));
        item.kind = MediaKind(kind);
        item.details.edit().year = year;
        QCOMPARE(card(item)->year(), shown);
    }

    void favouriteToolTipFollowsTheHeart()
    {
        auto model = card(channel(QStringLiteral("1")));
        QVERIFY(!model->favorite());
        // The tool tip is looked up again on each call, so switching language changes it without
        // touching the model.
        QCOMPARE(model->favoriteToolTip(), QStringLiteral("Agregar a favoritos"));
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(model->favoriteToolTip(), QStringLiteral("Add to favorites"));
        // Restores Spanish so later tests still compare Spanish strings.
        Localized::setCurrent(AppLanguage::spanish);
    }
};

QTEST_MAIN(MediaCardModelTest)
#include "tst_mediacardmodel.moc"
