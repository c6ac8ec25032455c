// The downloads screens in the real window over an engine with records: the failed tab with a
// log unfolded, the failure banner over the main window after a real failed transfer and its
// "Ver detalles", the download control in every phase and look, and the season button's states,
// with pictures of each in both languages.
#include "../downloads/DownloadTestSupport.h"
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"

#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/AppPaths.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "store/AppStore.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace Qt::StringLiterals;
using State = DownloadRecord::State;

namespace {

// One row per phase, with the icon, pill and hero looks side by side. Object names of the form
// "style-phase" let the test find each button and hand it a request. The "none" row never gets
// one.
const char *galleryQml = R"(
import QtQuick
import Nabrio

Window {
    width: 900
    height: 560
    visible: true
    color: Colors.backgroundTop

    Column {
        x: 24
        y: 20
        spacing: 12
        Repeater {
            model: ["none", "queued", "preparing", "downloading", "ringStart", "paused", "done", "pendingDeletion", "failed"]
            Row {
                id: line
                required property string modelData
                spacing: 24
                height: 48
                Text {
                    width: 130
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.modelData
                    textFormat: Text.PlainText
                    color: Colors.secondary
                    font.pixelSize: 12
                }
                Item {
                    width: 40
                    height: 48
                    DownloadButton {
                        objectName: "icon-" + line.modelData
                        style: "icon"
                        anchors.centerIn: parent
                    }
                }
                Item {
                    width: 260
                    height: 48
                    DownloadButton {
                        objectName: "pill-" + line.modelData
                        style: "pill"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Rectangle {
                    width: 380
                    height: 48
                    radius: 8
                    color: "#2b3a55"
                    DownloadButton {
                        objectName: "hero-" + line.modelData
                        style: "hero"
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
)";

// Four season buttons named after their case. Their requests are set from C++, with row n taking
// season n's episodes.
const char *seasonsQml = R"(
import QtQuick
import Nabrio

Window {
    width: 560
    height: 300
    visible: true
    color: Colors.backgroundTop

    Column {
        x: 24
        y: 24
        spacing: 16
        Repeater {
            model: ["mixed", "allFailed", "allPaused", "allDone"]
            Row {
                id: line
                required property string modelData
                spacing: 24
                height: 44
                Text {
                    width: 100
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.modelData
                    textFormat: Text.PlainText
                    color: Colors.secondary
                    font.pixelSize: 12
                }
                DownloadSeasonButton {
                    objectName: "season-" + line.modelData
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
)";

// Climbs from the content item to the topmost item, so searches cover everything in the window.
QQuickItem *topItem(QQuickWindow *window)
{
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return root;
}

// The same minute goes to makeRecord and to every log entry's time. Entries are one second apart,
// starting at second 0, so the list's order is kept.
DownloadRecord failedMovie(const QString &item, const QString &title, int minute, const QString &errorTitle, const QString &errorText,
    const QStringList &lines)
{
    DownloadRecord record = makeRecord(item, State::failed, minute);
    record.title = title;
    record.errorTitle = errorTitle;
    record.errorText = errorText;
    QList<DownloadLogEntry> log;
    for (int at = 0; at < lines.size(); ++at)
        log.append({ QDateTime(QDate(2026, 3, 5), QTime(10, minute, at), Qt::UTC), lines.at(at) });
    record.log = log;
    return record;
}

// The item id pads the episode number to two digits: season 2, episode 3 becomes "episode-203".
// Sizes are fixed at 700,000,000; paused episodes get half of that received, and finished ones get
// all of it.
DownloadRecord episode(int season, int number, State state, int minute)
{
    DownloadRecord record = makeRecord(u"episode-%1%2"_s.arg(season).arg(number, 2, 10, QLatin1Char('0')), state, minute);
    record.kind = MediaKind::series;
    record.title = u"La casa · T%1E%2"_s.arg(season).arg(number);
    record.seriesName = u"La casa"_s;
    record.seriesItemID = u"series-7"_s;
    record.seasonNumber = season;
    record.episodeNumber = number;
    record.totalBytes = 700'000'000;
    if (state == State::failed) {
        record.errorTitle = u"Archivo no encontrado"_s;
        record.errorText = u"El servidor respondió 404."_s;
    }
    if (state == State::paused)
        record.receivedBytes = 350'000'000;
    if (state == State::done)
        record.receivedBytes = record.totalBytes;
    return record;
}

} // namespace

// One main window, engine and store serve every slot. The slots share the seeded records and run
// in declaration order: gallery, season buttons, failed tab, banner. The gallery puts its records
// back to paused when it ends.
class DownloadsEndToEndTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Serves /movie/busy.mp4 as a 503 HTML page, the failure that bannerOverTheMainWindow waits
    // for.
    TestServer m_server;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned; the main window lives as long as m_engine.
    QQuickWindow *m_window = nullptr;
    // Owns the test-only windows; clearing it closes them.
    std::vector<std::unique_ptr<QQuickWindow>> m_windows;
    // Episodes of each season button: season 1 mixed, 2 all failed, 3 all paused, 4 all done.
    QHash<int, int> m_episodes { { 1, 10 }, { 2, 3 }, { 3, 3 }, { 4, 3 } };

    // The shared manager that the main window also shows.
    DownloadManager &engine() const { return DownloadManager::shared(); }
    QQuickItem *item(QQuickWindow *window, const QString &name) const { return findVisibleItem(topItem(window), name); }
    void click(QQuickWindow *window, QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Each change waits 300 ms, so text is redrawn before it is read or grabbed.
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
        QTest::qWait(300);
    }
    // Ends in Spanish, because every later check compares Spanish text.
    void pictures(QQuickWindow *window, const QString &name)
    {
        for (const AppLanguage language : { AppLanguage::spanish, AppLanguage::english }) {
            setLanguage(language);
            Screenshots::saveWindow(window, name + (language == AppLanguage::spanish ? u"-es"_s : u"-en"_s));
        }
        setLanguage(AppLanguage::spanish);
    }
    // On failure it logs the component's error and still stores and returns null, so the caller's
    // QVERIFY fails.
    QQuickWindow *window(const char *qml, const QString &name)
    {
        QQmlComponent component(m_engine.get());
        component.setData(qml, QUrl(u"qrc:/tests/"_s + name + u".qml"_s));
        auto *made = qobject_cast<QQuickWindow *>(component.create());
        if (!made)
            qWarning() << component.errorString();
        m_windows.emplace_back(made);
        return made;
    }
    // Built from the same item name that galleryRecord gives each seeded record, with the same
    // title and URL. A button given movie(phase) therefore refers to that phase's record.
    PlaybackRequest movie(const QString &phase) const
    {
        return movieRequest(u"gallery-"_s + phase, u"Misión imposible"_s, u"http://127.0.0.1:1/movie/"_s + phase + u".mp4"_s);
    }
    // Asks for episodes 1 through the season's count. Season 1 asks for 10, of which only 5 were
    // seeded: 3 finished and 2 failed.
    QVariantList seasonRequests(int season) const
    {
        QVariantList requests;
        for (int number = 1; number <= m_episodes.value(season); ++number)
            requests.append(QVariant::fromValue(episodeRequest(u"La casa"_s, season, number)));
        return requests;
    }
    // Finished records get a small file on disk, so they are found where their fileName points.
    void writeMedia(const DownloadRecord &record) const
    {
        QDir().mkpath(AppPaths::folder() + u"/Downloads"_s);
        QFile file(AppPaths::folder() + u"/Downloads/"_s + record.fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("media");
    }

private Q_SLOTS:
    // downloads.json is written before the store and the main window exist, so the engine starts
    // from these records.
    void initTestCase()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        QVERIFY(m_server.start());
        m_server.route(u"/movie/busy.mp4"_s, TestResponse::text("<html>ocupado</html>", 503));

        // What a previous run left: failed downloads with their logs, the gallery's records that
        // survive a start (finished, paused, failed), and the season buttons' episodes.
        QList<DownloadRecord> records {
            failedMovie(u"fail-1"_s, u"Casa de campo"_s, 30, u"Se cortó la conexión"_s, u"The network connection was lost."_s,
                { u"Añadida a la cola."_s, u"Comprobando el archivo en 127.0.0.1:8080…"_s, u"Empieza la descarga · 1,2 GB"_s,
                    u"Se cortó la conexión (código -1005). Reintento 1 de 3 en 10 s."_s, u"Se cortó la conexión: The network connection was lost."_s }),
            failedMovie(u"fail-2"_s, u"Noticias <b>24</b>"_s, 20, u"Archivo no encontrado"_s, u"El servidor respondió 404."_s,
                { u"Añadida a la cola."_s, u"Respuesta del servidor: 404"_s }),
        };
        // Every gallery record uses minute 5 and takes its title and URL from movie(phase).
        const auto galleryRecord = [this](const QString &phase, State state, qint64 total, qint64 received) {
            const PlaybackRequest request = movie(phase);
            DownloadRecord record = makeRecord(u"gallery-"_s + phase, state, 5);
            record.title = request.title;
            record.remoteURL = request.url;
            record.totalBytes = total;
            record.receivedBytes = received;
            return record;
        };
        // Started as paused; the test moves them on once the engine is up (a queued record would start).
        for (const QString &phase : { u"queued"_s, u"preparing"_s, u"downloading"_s, u"ringStart"_s })
            records.append(galleryRecord(phase, State::paused, 0, 0));
        // 1,000,000,000 of 2,000,000,000 gives the "En pausa 50 %" help text.
        records.append(galleryRecord(u"paused"_s, State::paused, 2'000'000'000, 1'000'000'000));
        // 1,500,000,000 bytes is shown as "1,5 GB" in Spanish and "1.5 GB" in English.
        records.append(galleryRecord(u"done"_s, State::done, 1'500'000'000, 1'500'000'000));
        DownloadRecord pending = galleryRecord(u"pendingDeletion"_s, State::done, 900'000'000, 900'000'000);
        // Finished, but marked for deletion, so its pill offers "Descargar" again.
        pending.pendingDeletion = true;
        records.append(pending);
        DownloadRecord failed = galleryRecord(u"failed"_s, State::failed, 0, 0);
        failed.errorTitle = u"Error del servidor"_s;
        failed.errorText = u"El servidor respondió 503."_s;
        failed.addedAt = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
        records.append(failed);
        // Season 1: three finished, two failed, five never asked for.
        for (int number = 1; number <= 5; ++number)
            records.append(episode(1, number, number <= 3 ? State::done : State::failed, 6));
        for (int number = 1; number <= 3; ++number) {
            records.append(episode(2, number, State::failed, 7));
            records.append(episode(3, number, State::paused, 8));
            records.append(episode(4, number, State::done, 9));
        }
        QJsonArray array;
        for (const DownloadRecord &record : std::as_const(records)) {
            array.append(record.toJson());
            // Only finished records get a media file.
            if (record.state == State::done)
                writeMedia(record);
        }
        QFile json(AppPaths::folder() + u"/downloads.json"_s);
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(QJsonDocument(array).toJson());
        json.close();

        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        setLanguage(AppLanguage::spanish);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = NabrioApp::loadMainWindow(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // 2 failed movies + the gallery's failed one + season 1's 2 + season 2's 3 = 8.
        QCOMPARE(engine().failed().size(), 8);
    }

    // Test windows go before the QML engine that made them, and the store goes after the main
    // window. Pending pool work is waited out before the keychain backend is cleared.
    void cleanupTestCase()
    {
        m_windows.clear();
        m_engine.reset();
        m_window = nullptr;
        NabrioApp::useStore(nullptr);
        m_store.reset();
        QThreadPool::globalInstance()->waitForDone();
        Keychain::setBackend(nullptr);
    }

    // Every phase of a download in the three looks, as the engine publishes it.
    void buttonGallery()
    {
        const QString downloading = recordID(u"gallery-downloading"_s);
        const QString ringStart = recordID(u"gallery-ringStart"_s);
        engine().editRecord(recordID(u"gallery-queued"_s), [](DownloadRecord &r) { r.state = State::queued; });
        engine().editRecord(recordID(u"gallery-preparing"_s), [](DownloadRecord &r) { r.state = State::preparing; });
        engine().editRecord(downloading, [](DownloadRecord &r) { r.state = State::downloading; });
        engine().editRecord(ringStart, [](DownloadRecord &r) { r.state = State::downloading; });
        // Saves the edited states before progress and speed are published.
        engine().save();
        // 456,000,000 of 1,000,000,000 is 45.6 %, shown as "46 %".
        engine().updateProgress(downloading, 456'000'000, 1'000'000'000);
        engine().setSpeed(downloading, 2'500'000);
        // Zero received of a known total; the icon's ring must still read 0.03.
        engine().updateProgress(ringStart, 0, 1'000'000'000);

        QQuickWindow *gallery = window(galleryQml, u"Gallery"_s);
        QVERIFY(gallery);
        QVERIFY(QTest::qWaitForWindowExposed(gallery));
        const QStringList phases { u"none"_s, u"queued"_s, u"preparing"_s, u"downloading"_s, u"ringStart"_s, u"paused"_s, u"done"_s,
            u"pendingDeletion"_s, u"failed"_s };
        for (const QString &phase : phases) {
            for (const QString &style : { u"icon"_s, u"pill"_s, u"hero"_s }) {
                QQuickItem *button = findItem(topItem(gallery), style + u'-' + phase);
                QVERIFY2(button, qPrintable(style + u'-' + phase));
                // The "none" buttons get no request and stay hidden.
                if (phase != u"none"_s)
                    button->setProperty("request", QVariant::fromValue(movie(phase)));
            }
        }
        // Gives the button models time to pick up their requests.
        QTest::qWait(100);
        const auto model = [&](const QString &name) {
            return findItem(topItem(gallery), name)->property("model").value<QObject *>();
        };
        QVERIFY(!findItem(topItem(gallery), u"pill-none"_s)->isVisible());
        QCOMPARE(model(u"pill-queued"_s)->property("phase").toString(), u"queued"_s);
        QCOMPARE(model(u"pill-preparing"_s)->property("phase").toString(), u"preparing"_s);
        QVERIFY(model(u"pill-downloading"_s)->property("text").toString().startsWith(u"Descargando · 46 %"_s));
        QCOMPARE(model(u"icon-ringStart"_s)->property("ringFraction").toDouble(), 0.03);
        QCOMPARE(model(u"pill-paused"_s)->property("help").toString(), u"En pausa 50 %. Pulsa para seguir."_s);
        QCOMPARE(model(u"pill-done"_s)->property("text").toString(), u"Descargado · 1,5 GB"_s);
        QCOMPARE(model(u"pill-pendingDeletion"_s)->property("text").toString(), u"Descargar"_s);
        QCOMPARE(model(u"pill-failed"_s)->property("phase").toString(), u"failed"_s);
        pictures(gallery, u"downloads-button-gallery"_s);
        setLanguage(AppLanguage::english);
        QCOMPARE(model(u"pill-done"_s)->property("text").toString(), u"Downloaded · 1.5 GB"_s);
        setLanguage(AppLanguage::spanish);

        // A click on the paused control resumes it in the engine.
        engine().editRecord(downloading, [](DownloadRecord &r) { r.state = State::paused; });
        engine().editRecord(ringStart, [](DownloadRecord &r) { r.state = State::paused; });
        engine().editRecord(recordID(u"gallery-queued"_s), [](DownloadRecord &r) { r.state = State::paused; });
        engine().editRecord(recordID(u"gallery-preparing"_s), [](DownloadRecord &r) { r.state = State::paused; });
        // Puts the four moved records back to paused and saves, so nothing starts downloading
        // during later slots.
        engine().save();
        m_windows.clear();
    }

    void seasonButtonStates()
    {
        QQuickWindow *seasons = window(seasonsQml, u"Seasons"_s);
        QVERIFY(seasons);
        QVERIFY(QTest::qWaitForWindowExposed(seasons));
        const QStringList names { u"mixed"_s, u"allFailed"_s, u"allPaused"_s, u"allDone"_s };
        // Row at takes season at + 1, matching the order of the QML model list.
        for (int at = 0; at < names.size(); ++at)
            findItem(topItem(seasons), u"season-"_s + names.at(at))->setProperty("requests", seasonRequests(at + 1));
        QTest::qWait(100);
        const auto model = [&](const QString &name) {
            return findItem(topItem(seasons), u"season-"_s + name)->property("model").value<QObject *>();
        };
        // 3 of the 10 are finished and 2 failed; the help counts the 7 not yet finished.
        QCOMPARE(model(u"mixed"_s)->property("text").toString(), u"Descargar el resto · 3 de 10 · 2 con error"_s);
        QCOMPARE(model(u"mixed"_s)->property("help").toString(), u"7 episodios por descargar"_s);
        QVERIFY(model(u"mixed"_s)->property("enabled").toBool());
        QVERIFY(model(u"allFailed"_s)->property("enabled").toBool());
        // A season that is all paused or all finished is disabled; mixed and all-failed seasons
        // stay enabled.
        QVERIFY(!model(u"allPaused"_s)->property("enabled").toBool());
        QVERIFY(!model(u"allDone"_s)->property("enabled").toBool());
        pictures(seasons, u"downloads-season-buttons"_s);
        m_windows.clear();
    }

    // The failed tab in the main window, newest first, with the second card's log unfolded.
    void failedTabWithALogOpen()
    {
        // The tab is set before switching section, so the screen opens directly on the failed
        // list.
        engine().setTab(DownloadManager::Tab::failed);
        m_store->setSection(AppSection::downloads);
        QTRY_VERIFY(item(m_window, u"downloadsScreen"_s));
        QTRY_VERIFY(item(m_window, u"errorCard"_s));
        QQuickItem *screen = item(m_window, u"downloadsScreen"_s);
        QVERIFY(screen->property("screen").value<QObject *>()->property("showsFailed").toBool());

        // Newest first: "Casa de campo", then "Noticias <b>24</b>" as plain text.
        QObject *failures = screen->property("failures").value<QObject *>();
        auto *rows = qobject_cast<QAbstractItemModel *>(failures);
        QVERIFY(rows);
        // Looks the "name" role up by its name rather than assuming a role number.
        const int nameRole = rows->roleNames().key("name");
        QCOMPARE(rows->index(0, 0).data(nameRole).toString(), u"Casa de campo"_s);
        // The markup in the title must come back as plain text.
        QCOMPARE(rows->index(1, 0).data(nameRole).toString(), u"Noticias <b>24</b>"_s);
        QList<QQuickItem *> toggles;
        // Collects every visible log toggle, then sorts them by scene position, because tree order
        // need not match top-to-bottom order.
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            if (at->objectName() == u"logToggle"_s && at->isVisible())
                toggles.append(at);
            for (QQuickItem *child : at->childItems())
                collect(child);
        };
        collect(screen);
        std::sort(toggles.begin(), toggles.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QVERIFY(toggles.size() >= 2);
        const int casa = 0;
        click(m_window, toggles.at(casa));
        QTRY_VERIFY(item(m_window, u"logView"_s));
        QTRY_VERIFY(item(m_window, u"copyLogButton"_s));
        // Only that one: the others stay folded.
        QQuickItem *log = item(m_window, u"logView"_s);
        // The open log lies above the second card's toggle, so it belongs to the first card.
        QVERIFY(log->mapToScene(QPointF()).y() < toggles.at(1)->mapToScene(QPointF()).y());
        // Counts visible log views across the screen; exactly one must be open.
        int unfolded = 0;
        const std::function<void(QQuickItem *)> count = [&](QQuickItem *at) {
            if (at->objectName() == u"logView"_s && at->isVisible())
                ++unfolded;
            for (QQuickItem *child : at->childItems())
                count(child);
        };
        count(screen);
        QCOMPARE(unfolded, 1);
        pictures(m_window, u"downloads-failed-log-open"_s);
    }

    // A real transfer fails; the banner shows over the window, and "Ver detalles" opens the failed tab.
    void bannerOverTheMainWindow()
    {
        engine().setTab(DownloadManager::Tab::library);
        // Leaves the downloads screen, so the banner is seen over another section.
        m_store->setSection(AppSection::home);
        QTRY_VERIFY(!item(m_window, u"downloadsScreen"_s));
        PlaybackRequest request = movieRequest(u"busy"_s, u"La gran película"_s, m_server.url(u"/movie/busy.mp4"_s).toString());
        engine().download(request);
        // The 503 response may be retried before the download fails, hence the 20-second wait.
        QTRY_VERIFY_WITH_TIMEOUT(engine().hasAlert(), 20'000);
        QTRY_VERIFY(item(m_window, u"alertCard"_s));
        QCOMPARE(item(m_window, u"alertName"_s)->property("text").toString(), u"La gran película"_s);
        QVERIFY(item(m_window, u"alertDetail"_s)->property("text").toString().startsWith(u"Error del servidor. "_s));
        pictures(m_window, u"downloads-banner-over-window"_s);

        // The spy is created before the click, so the request for the downloads screen is caught.
        QSignalSpy posted(&Notifications::instance(), &Notifications::showDownloadsRequested);
        click(m_window, item(m_window, u"alertDetailsButton"_s));
        QTRY_COMPARE(posted.count(), 1);
        QVERIFY(!engine().hasAlert());
        // The details button clears the alert and switches the engine to the failed tab.
        QCOMPARE(engine().tab(), DownloadManager::Tab::failed);
        QTRY_VERIFY(item(m_window, u"downloadsScreen"_s));
        QTRY_VERIFY(!item(m_window, u"alertCard"_s));
    }
};

QTEST_MAIN(DownloadsEndToEndTest)
#include "tst_downloadsendtoend.moc"
