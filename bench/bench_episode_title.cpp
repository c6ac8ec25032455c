// Cleaning panel episode titles: EpisodeTitle::display over generated titles shaped like real
// panels' (series prefix, season and episode marks, years, generic labels, accents).
#include "foundation/Localized.h"
#include "metadata/EpisodeTitle.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The language is set to Spanish before any title is built or cleaned.
    Localized::setCurrent(AppLanguage::spanish);

    static const char *const series[] = { "Los Lagos (2008)", "Canción Triste", "La Casa de Papel", "Breaking Bad (US)", "Élite" };
    static const char *const shapes[] = {
        "{series} S{s}E{e} - {word}",
        "{series} - s{s} e{e}: {word}",
        "Capítulo {e}",
        "Episode {e}",
        "{word} (2019)",
        "{series} | {word} · Parte {e}",
        "{other} S{s}E{e}",
        "{word}",
    };
    static const char *const words[] = { "El regreso", "La fuga", "Pilot", "Noche de lobos", "Fin", "Ábrete", "Última llamada" };
    const int count = 100000;
    QList<Episode> episodes;
    QList<QString> names;
    episodes.reserve(count);
    // The series cycles by i % 5, the shape by i % 8 and the word by i % 7, so neighbouring titles
    // differ; seasons run 1 to 7 and episodes 1 to 24.
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(series[i % 5]);
        // base drops a " (" suffix: "Los Lagos (2008)" becomes "Los Lagos", while the name passed
        // to display keeps the suffix.
        const QString base = name.section(QStringLiteral(" ("), 0, 0);
        Episode episode;
        episode.episodeNumber = i % 24 + 1;
        episode.seasonNumber = i % 7 + 1;
        // The series is written in capitals when i is a multiple of 3, and the season and episode
        // are zero-padded to two digits: i = 0 gives "LOS LAGOS S01E01 - El regreso".
        episode.title = QString::fromUtf8(shapes[i % 8])
                            .replace(QLatin1String("{series}"), i % 3 ? base : base.toUpper())
                            .replace(QLatin1String("{s}"), QStringLiteral("%1").arg(episode.seasonNumber, 2, 10, QLatin1Char('0')))
                            .replace(QLatin1String("{e}"), QStringLiteral("%1").arg(episode.episodeNumber, 2, 10, QLatin1Char('0')))
                            .replace(QLatin1String("{word}"), QString::fromUtf8(words[i % 7]))
                            .replace(QLatin1String("{other}"), QStringLiteral("Canción triste"));
        episodes.append(episode);
        names.append(name);
    }

    // Only the display calls are timed; building the titles happened above.
    QElapsedTimer timer;
    timer.start();
    qsizetype total = 0;
    // Summing the result lengths uses every call's result, and the total is printed.
    for (int i = 0; i < count; ++i)
        total += EpisodeTitle::display(episodes.at(i), names.at(i)).size();
    const qint64 ns = timer.nsecsElapsed();
    std::printf("EpisodeTitle::display: %d titles in %.1f ms, %.2f us each (target under 5 us); %lld characters\n", count, ns / 1e6,
        ns / 1e3 / count, static_cast<long long>(total));
    // Prints the first eight titles, one of each shape, with their cleaned form.
    for (int i = 0; i < 8; ++i)
        std::printf("sample: \"%s\" (%s) -> \"%s\"\n", qPrintable(episodes.at(i).title), qPrintable(names.at(i)),
            qPrintable(EpisodeTitle::display(episodes.at(i), names.at(i))));
    return 0;
}
