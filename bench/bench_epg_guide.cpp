// Times the programme guide's bookkeeping: cards asking for and withdrawing their channels'
// guides over a large catalogue, and one tick of the guide clock with 200 live cards on screen,
// each card working out again what it shows.

#include "app/Application.h"
#include "catalogue/MediaCardModel.h"
#include "foundation/Keychain.h"
#include "metadata/EPGStore.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPromise>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Prints the step name padded to 52 columns, followed by its time.
void report(const char *step, double milliseconds)
{
    std::printf("  %-52s %10.4f ms\n", step, milliseconds);
}

// Every key uses this one panel ID, and the host's playlist lookup below recognises only this ID,
// as an xtream playlist.
const QUuid panelID = QUuid::createUuid();

// A guide whose loader never answers (requests stay running) or answers at once with a guide.
void install(EPGStore &guide, QObject &fakeStore, const QDateTime &now, bool answers)
{
    // The clock is stopped and now is pinned to the given time, so timers cannot tick during the
    // measurement; the single tick() makes the guide take up the pinned time.
    guide.stopClock();
    guide.setNow([now] { return now; });
    guide.tick();
    guide.setStore(&fakeStore,
        EPGStore::Host {
            [now, answers](const QUuid &, const QString &stream, int) {
                if (!answers) {
                    // The promise is started but never finished, so the future never becomes ready
                    // and the request stays running.
                    QPromise<QList<EPGEntry>> pending;
                    pending.start();
                    return pending.future();
                }
                // Returns twelve consecutive half-hour slots: the first ends at now and the second
                // begins at now.
                QList<EPGEntry> entries;
                for (int p = 0; p < 12; ++p)
                    entries.append(EPGEntry { stream + QString::number(p), QStringLiteral("Programa %1").arg(p), QString(),
                        now.addSecs(-1800 + p * 1800), now.addSecs(p * 1800) });
                return QtFuture::makeReadyFuture(entries);
            },
            [](const QUuid &id) -> std::optional<PlaylistKind> {
                return id == panelID ? std::optional(PlaylistKind::xtream) : std::nullopt;
            },
            [] { return std::optional<QUuid>(panelID); },
        });
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    // Both variables are set before QApplication is built; QT_QPA_PLATFORM=offscreen lets the
    // benchmark run without a display.
    qputenv("NABRIO_DATA_DIR", folder.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Uses an in-memory keychain, so the benchmark does not touch the system keychain.
    Keychain::setBackend(std::make_shared<MemoryKeychain>());
    AppStore store;
    NabrioApp::useStore(&store);
    const QDateTime now = QDateTime::currentDateTime();

    std::printf("Programme guide\n");
    {
        // 2,000 asks and withdrawals spread over 5,000 channels: three run, the rest queue.
        EPGStore guide;
        QObject fakeStore;
        install(guide, fakeStore, now, false);
        std::vector<EPGClave> keys;
        for (int i = 0; i < 5000; ++i)
            keys.push_back(EPGClave { panelID, QString::number(10000 + i) });
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 2000; ++i) {
            // (i * 7919) % 5000 spreads the calls over the keys: i = 1 picks key 2919 and i = 2
            // picks key 838. On every third call (i % 3 == 2), the key asked for on the previous
            // call is withdrawn instead. Every 50th call passes true to solicitar.
            const EPGClave &key = keys[size_t((i * 7919) % 5000)];
            if (i % 3 == 2)
                guide.abandonar(keys[size_t(((i - 1) * 7919) % 5000)]);
            else
                guide.solicitar(key, i % 50 == 0);
        }
        const double total = timer.nsecsElapsed() / 1e6;
        report("2,000 solicitar/abandonar over 5,000 keys", total);
        report("  per call", total / 2000);
        // Reports how many requests are still queued and how many are running after all the calls.
        std::printf("  (queue left: %lld, running: %d)\n", qlonglong(guide.cola().size()), guide.enCurso());
    }
    {
        // 200 live cards with a programme on air; one tick of the clock.
        EPGStore guide;
        QObject fakeStore;
        install(guide, fakeStore, now, true);
        std::vector<std::unique_ptr<MediaCardModel>> cards;
        for (int i = 0; i < 200; ++i) {
            MediaItem item;
            item.id = QStringLiteral("live-%1").arg(i);
            item.streamID = QString::number(i);
            item.name = QStringLiteral("Canal %1 HD").arg(i);
            item.kind = MediaKind::live;
            auto card = std::make_unique<MediaCardModel>();
            // The guide is attached before setItem and appear(), so the card has the guide when it
            // gets its channel.
            card->setGuide(&guide);
            card->setItem(item);
            card->appear();
            cards.push_back(std::move(card));
        }
        // Processes events until the guide holds 200 answers, with a limit of 100,000 passes.
        for (int spin = 0; spin < 100000 && guide.guias().size() < 200; ++spin)
            QCoreApplication::processEvents();
        std::printf("  (guides answered: %lld)\n", qlonglong(guide.guias().size()));
        // What each card's bindings read again when the clock moves.
        double sink = 0;
        // Each redraw reads every card's progress, second line and tooltip, and adds them to sink
        // so the reads are used.
        auto redraw = [&] {
            for (const auto &card : cards) {
                sink += card->progress();
                sink += card->secondLine().size() + card->onAirToolTip().size();
            }
        };
        const int rounds = 50;
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < rounds; ++round) {
            // A round is one clock tick followed by a full re-read; the report divides the total
            // time by the number of rounds.
            guide.tick();
            redraw();
        }
        report("one clock tick, 200 live cards re-read", timer.nsecsElapsed() / 1e6 / rounds);
        // The results of the reads feed a printed value under a condition, so the work is not
        // discarded.
        if (sink < 0)
            std::printf("%f\n", sink);
    }
    // Detaches the store before it is destroyed at the end of main.
    NabrioApp::useStore(nullptr);
    return 0;
}
