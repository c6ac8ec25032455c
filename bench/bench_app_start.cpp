// Starts the real main window over a data folder holding a cached 1,000,000-entry list playlist
// and times how long the home screen takes to show its rows, with the memory it then holds.
//
//   bench_app_start [--entries N] [--runs R] [--data DIR]
//
// With --data the data folder is DIR, prepared unless it already names a playlist, and kept; with
// --runs 0 the folder is only prepared (to start a profiler on `NABRIO_DATA_DIR=DIR bench_app_start
// --child`).
// The list is the M3U benchmark's generated list, assembled as a load assembles it and written as
// the playlist's catalogue cache (fresh, so the start does not refresh it), beside "playlists.json"
// naming it. Each run is a child process of this program started as the application starts
// (offscreen unless QT_QPA_PLATFORM says otherwise); it reports the time from its process start
// and from main() until the home screen's first row with cards is drawn, its resident memory
// then, its high-water mark, and both again once its background work has settled.
// Targets: home rows within 2 s, resident memory under 1 GB.

#include "CatalogueGenerator.h"
#include "ProcessMeasures.h"

#include "app/Application.h"
#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Keychain.h"
#include "store/AppStore.h"
#include "store/CatalogueCache.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

constexpr double homeTargetMs = 2000;
constexpr double memoryTargetBytes = 1e9;

// Milliseconds since this process started, from the kernel's record of its start.
double sinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    // Field 22 is the start time; the stream begins at field 3.
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            startTicks = std::stoull(field);
            break;
        }
    }
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1000 / double(sysconf(_SC_CLK_TCK));
}

QQuickItem *findVisible(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

// Whether some row of the home screen shows cards. The scene is only walked once the store shows
// a catalogue, so that looking costs the start little.
bool homeShowsRows(QQuickWindow *window)
{
    const AppStore &store = NabrioApp::store();
    if (!store.currentContent() || store.isPreparing())
        return false;
    QQuickItem *home = findVisible(window->contentItem(), QStringLiteral("homeView"));
    if (!home)
        return false;
    QObject *model = home->property("viewModel").value<QObject *>();
    if (!model || model->property("body").toString() != QLatin1String("content"))
        return false;
    QQuickItem *rows = findVisible(home, QStringLiteral("homeRows"));
    QQuickItem *cards = rows ? findVisible(rows, QStringLiteral("cards")) : nullptr;
    return cards && cards->property("count").toInt() > 0;
}

// One start of the application, as main() makes it; the data folder comes from NABRIO_DATA_DIR.
int runChild(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    NabrioApp::prepareProcess();
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    NabrioApp::configureApplication();
    // The keyring of the session is not the benchmark's to use; a list playlist keeps no password.
    Keychain::setBackend(std::make_shared<MemoryKeychain>());

    QQmlApplicationEngine engine;
    QQuickWindow *window = NabrioApp::loadMainWindow(engine);
    if (!window) {
        std::fprintf(stderr, "the main window did not load\n");
        return 1;
    }
    const double windowMs = double(sinceMain.nsecsElapsed()) / 1e6;

    double homeFromMain = -1;
    double homeFromStart = -1;
    double homeCpu = -1;
    qint64 homeResident = 0;
    qint64 homePeak = 0;
    bool rowsShown = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (rowsShown || !homeShowsRows(window))
            return;
        rowsShown = true;
        poll.stop();
        // The rows count once a frame with them has been drawn.
        window->update();
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
            if (homeFromMain >= 0)
                return;
            homeFromMain = double(sinceMain.nsecsElapsed()) / 1e6;
            homeFromStart = sinceProcessStart();
            homeCpu = processMilliseconds();
            homeResident = residentBytes();
            homePeak = peakResidentBytes();
            // Let the background work (search texts, facts, images) settle, then read again.
            QTimer::singleShot(3000, &app, [&] {
                QThreadPool::globalInstance()->waitForDone(30000);
                QCoreApplication::processEvents();
                app.exit(0);
            });
        });
    });
    poll.start();
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "the home screen showed no rows within 120 s\n");
        app.exit(1);
    });
    const int code = app.exec();
    if (code != 0 || homeFromMain < 0)
        return code ? code : 1;
    std::printf("  window loaded %7.0f ms after main()\n", windowMs);
    std::printf("  home rows     %7.0f ms after main(), %7.0f ms after the process started   target %.0f ms: %s\n", homeFromMain,
        homeFromStart, homeTargetMs, homeFromStart <= homeTargetMs ? "met" : "MISSED");
    std::printf("  processor time until then %7.0f ms, every thread\n", homeCpu);
    std::printf("  resident then %7.0f MB, peak %7.0f MB   target under %.0f MB: %s\n", homeResident / 1e6, homePeak / 1e6,
        memoryTargetBytes / 1e6, homePeak < memoryTargetBytes ? "met" : "MISSED");
    std::printf("  settled       %7.0f MB, peak %7.0f MB\n", residentBytes() / 1e6, peakResidentBytes() / 1e6);
    std::fflush(stdout);
    return 0;
}

// The data folder of a user whose one playlist is a list of `entries` entries, already cached.
void prepareDataFolder(const QString &folder, int entries)
{
    qputenv("NABRIO_DATA_DIR", folder.toUtf8());
    const QString fileName = QStringLiteral("lista.m3u");
    writeGeneratedList(AppPaths::file(fileName), entries);

    Playlist playlist;
    playlist.name = QStringLiteral("Lista grande");
    playlist.kind = PlaylistKind::localFile;
    playlist.format = PlaylistFormat::m3u;
    playlist.localFileName = fileName;
    {
        QFile file(AppPaths::file(fileName));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the generated list");
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8(file.readAll());
        LoadedCatalog catalog = AppStore::assembleFile(text, PlaylistFormat::m3u);
        // Fresh: the start shows it without reading the list again.
        catalog.content.updatedAt = QDateTime::currentDateTimeUtc();
        if (!CatalogueCache::write(CatalogueCache::path(playlist.id), catalog.content))
            qFatal("cannot write the catalogue cache");
        std::printf("list of %d entries: %lld live, %lld radio, %lld movies, %lld series; cache %.1f MB\n", entries,
            qlonglong(catalog.content.items(MediaKind::live).size()), qlonglong(catalog.content.items(MediaKind::radio).size()),
            qlonglong(catalog.content.items(MediaKind::movie).size()), qlonglong(catalog.content.items(MediaKind::series).size()),
            QFile(CatalogueCache::path(playlist.id)).size() / 1e6);
    }
    if (!JSONStore::write(AppPaths::file(QStringLiteral("playlists.json")), Playlist::listToJson({ playlist })))
        qFatal("cannot write the playlists");
}

} // namespace

int main(int argc, char **argv)
{
    if (QByteArrayList { argv, argv + argc }.contains("--child"))
        return runChild(argc, argv);

    QTemporaryDir temporary;
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    int entries = 1'000'000;
    int runs = 3;
    QString folder = temporary.path();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--entries"))
            entries = arguments.at(++i).toInt();
        else if (arguments.at(i) == QLatin1String("--runs"))
            runs = arguments.at(++i).toInt();
        else if (arguments.at(i) == QLatin1String("--data"))
            folder = QDir(arguments.at(++i)).absolutePath();
    }
    if (entries <= 0 || runs < 0) {
        std::fprintf(stderr, "usage: %s [--entries N] [--runs R] [--data DIR]\n", argv[0]);
        return 2;
    }
    QDir().mkpath(folder);
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("playlists.json"))))
        prepareDataFolder(folder, entries);
    std::fflush(stdout);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NABRIO_DATA_DIR"), folder);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    int failures = 0;
    for (int run = 1; run <= runs; ++run) {
        std::printf("== start %d\n", run);
        std::fflush(stdout);
        QProcess child;
        child.setProcessEnvironment(environment);
        // The application's own messages (pictures it cannot reach, and so on) only matter when
        // the start fails.
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child") });
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("  the start failed (exit %d)\n%s\n", child.exitCode(), child.readAllStandardError().right(4000).constData());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
