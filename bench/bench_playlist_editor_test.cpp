// Times the playlist editor's connection test of a local M3U of 1,000,000 lines, and the longest
// pause of the main thread meanwhile (a 1 ms timer measures the gaps between its ticks).
//
//   bench_playlist_editor_test

#include "app/Application.h"
#include "playlists/PlaylistEditorModel.h"
#include "store/AppStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    qputenv("NABRIO_DATA_DIR", data.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString path = data.filePath(QStringLiteral("grande.m3u"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray chunk;
        file.write("#EXTM3U\n");
        // 499,999 entries of two lines each, plus the header: 999,999 lines.
        for (int i = 0; i < 499'999; ++i) {
            // group-title cycles through 40 groups by i % 40.
            chunk += "#EXTINF:-1 tvg-id=\"c" + QByteArray::number(i) + "\" group-title=\"Grupo " + QByteArray::number(i % 40)
                + "\",Canal " + QByteArray::number(i) + "\nhttp://proveedor.example:8080/live/u/p/" + QByteArray::number(i) + ".ts\n";
            // Writes the buffer once it passes 1 MiB, so the whole list is never held in memory;
            // the last partial chunk is written after the loop.
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
        std::printf("list: %.1f MB\n", double(file.size()) / (1024 * 1024));
    }

    AppStore store;
    NabrioApp::useStore(&store);
    PlaylistEditorModel form;
    // begin, then the local-file kind, then the path: the form is prepared for a local file before
    // any test.
    form.begin();
    form.setKind(int(PlaylistKind::localFile));
    form.adopt(path);

    // Three runs of the same form show whether later runs differ from the first.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer gap;
        qint64 longestPause = 0;
        QTimer ticker;
        ticker.setInterval(1);
        // Each tick records the time since the previous tick; with a 1 ms interval, any stretch
        // where the main thread is blocked shows up as one long gap.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestPause = std::max(longestPause, gap.restart());
        });
        QEventLoop loop;
        // stateChanged may fire while the test runs; the loop quits only once testing() is false.
        // There is no timeout.
        QObject::connect(&form, &PlaylistEditorModel::stateChanged, &loop, [&] {
            if (!form.testing())
                loop.quit();
        });
        QElapsedTimer total;
        total.start();
        gap.start();
        ticker.start();
        form.test();
        // Covers the call itself: any work test() does before returning counts as a pause.
        longestPause = std::max(longestPause, gap.restart());
        loop.exec();
        const qint64 elapsed = total.elapsed();
        ticker.stop();
        std::printf("run %d: test %lld ms, longest main-thread pause %lld ms, ok=%d: %s\n", run + 1, qlonglong(elapsed),
                    qlonglong(longestPause), int(form.testOK()), qPrintable(form.testResult()));
    }
    NabrioApp::useStore(nullptr);
    return 0;
}
