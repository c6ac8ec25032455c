/*
 * Builds repeatable benchmark inputs: an in-memory catalogue, an M3U list written to disk in large
 * chunks, and raw JSON bodies shaped like panel answers for movies, live channels, series and
 * categories. Each function derives its content from the loop index, and writeGeneratedList also
 * from a GeneratorRandom created fresh on each call, so the same arguments give the same output on
 * every run. The functions share nothing but read-only tables and can be called in any order.
 * Optional fields are switched on by different moduli of the index, so their combinations vary
 * across entries.
 */
#pragma once

#include "model/MediaKind.h"
#include "model/PlaylistContent.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <iterator>

// A catalogue whose entries use every field, each optional one present in some entries and absent in
// others, with texts that JSON must escape and identifiers beyond 32 bits.
inline PlaylistContent generatedCatalogue(int itemCount)
{
    PlaylistContent content;
    const QList<MediaKind> kinds = allMediaKinds();
    for (MediaKind kind : kinds) {
        QList<MediaCategory> categories;
        // Category identifiers run from "1" to "20", which matches the i % 20 + 1 that items use
        // below, so every item's category exists.
        for (int i = 0; i < 20; ++i)
            categories.append(
                { QStringLiteral("%1").arg(i + 1), QStringLiteral("Categoría %1 «%2» ★").arg(i).arg(mediaKindRaw(kind)), kind });
        content.categoriesByKind.insert(mediaKindRaw(kind), categories);
        // Gives every kind a key, even one that receives no item when itemCount is smaller than
        // the number of kinds.
        content.itemsByKind.insert(mediaKindRaw(kind), {});
    }
    for (int i = 0; i < itemCount; ++i) {
        // Items go round-robin over the kinds; with four kinds, for example, item 5 would go to
        // kinds.at(1).
        const MediaKind kind = kinds.at(i % kinds.size());
        const QString raw = mediaKindRaw(kind);
        // 4294967296 is 2^32, so every panel identifier needs more than 32 bits; item 0 gets
        // exactly 2^32.
        const qint64 panelID = 4294967296LL + i;
        MediaItem item;
        item.id = raw + QLatin1Char('-') + QString::number(panelID);
        item.streamID = QString::number(panelID);
        // The quote, backslash and tab in every name force the JSON writer to escape.
        item.name = QStringLiteral("DE: Canal %1 Sports HD ÄÖÜ ★ \"quoted\" back\\slash\ttab").arg(i);
        item.kind = kind;
        // Item 0, traced through the conditions below, has no logo, category, direct address,
        // rating, duration or added time, but does have a group title, guide key, number, plot,
        // year 1950, cast and backdrop.
        if (i % 7 != 0)
            item.logo = AddressText::of(QUrl(QStringLiteral("http://img.example.com:8080/logos/channel_%1 large.png?size=200&v=%2").arg(i).arg(i % 3)));
        if (i % 5 != 0)
            item.group.set(&MediaGroup::categoryID, QString::number(i % 20 + 1));
        if (i % 2 == 0)
            item.group.set(&MediaGroup::groupTitle, QStringLiteral("Grupo %1 / España").arg(i % 11));
        if (i % 3 != 0)
            item.directURL = AddressText::of(QUrl(QStringLiteral("https://stream.example.com/%1/%2.m3u8?token=a%2Fb").arg(raw).arg(i)));
        // Only movies and series get a container; odd indices get "mkv" and even ones "mp4".
        if (kind == MediaKind::movie || kind == MediaKind::series)
            item.group.set(&MediaGroup::containerExtension, i % 2 ? QStringLiteral("mkv") : QStringLiteral("mp4"));
        if (i % 4 == 0)
            item.epgChannelID = QStringLiteral("canal%1.es").arg(i);
        // Every sixth item (i % 6 == 5) has no number.
        if (i % 6 != 5)
            item.number = panelID;
        if (i % 3 == 1)
            item.rating = (i % 100) / 10.0 + 0.1;
        if (i % 8 < 3)
            item.details.set(&MediaDetails::plot, QStringLiteral("Línea uno\nLínea dos con emoji 🎬 y \x01 control"));
        if (i % 9 < 4)
            item.details.set(&MediaDetails::year, QString::number(1950 + i % 75));
        if (i % 10 < 2)
            item.details.set(&MediaDetails::cast, QStringLiteral("Ana Pérez, José Núñez"));
        if (i % 10 == 3)
            item.details.set(&MediaDetails::director, QStringLiteral("Pedro Almodóvar"));
        if (i % 4 == 1)
            item.details.set(&MediaDetails::genre, QStringLiteral("Drama / Comedia"));
        if (i % 5 == 2)
            item.details.set(&MediaDetails::durationSeconds, 5400.5 + i);
        if (i % 3 == 2)
            item.addedAt = 1700000017.0 + i;
        if (i % 11 == 0)
            item.details.set(
                &MediaDetails::backdrop, AddressText::of(QUrl(QStringLiteral("https://image.example.org/t/p/w1280/%1_ñ.jpg").arg(i))));
        content.itemsByKind[raw].append(item);
    }
    // Runs once every item list is complete, so what it computes sees every item.
    content.rebuildCounts();
    // A fixed time keeps the catalogue identical between runs.
    content.updatedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0, 7), QTimeZone::utc());
    return content;
}

// A small deterministic generator, so every run reads the same list.
struct GeneratorRandom
{
    // A fixed seed makes the sequence start at the same point in every new instance.
    quint64 state = 0x9E3779B97F4A7C15ull;
    quint32 next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps only the top 31 bits of the state, because an LCG's high bits vary more than its
        // low bits. The result therefore lies in [0, 2^31).
        return quint32(state >> 33);
    }
    // bound must be above zero; the result lies in [0, bound).
    quint32 below(quint32 bound) { return next() % bound; }
};

// Writes a list of `entries` entries in the shape of a large provider's M3U: tvg attributes,
// group titles with separators, Spanish names with accents, a few very long addresses, and a
// mix of live channels, radio stations, films and episodes.
inline void writeGeneratedList(const QString &path, int entries)
{
    static const char *const groups[] = {
        "España | Deportes", "España | Noticias", "Películas de acción", "Películas | Estrenos 2024", "Series españolas",
        "Series | Temporadas completas", "Radio FM", "Radios de México", "Infantil", "Documentales", "Música", "Cine clásico",
        "Latinoamérica / Argentina", "Latinoamérica / Colombia", "Novelas turcas", "Anime en español", "Deportes | Fútbol",
        "Deportes | Baloncesto", "Canales 24/7", "Cataluña", "Andalucía", "Galicia", "País Vasco", "Reino Unido | UK",
    };
    static const char *const names[] = {
        "La 1 HD", "Telecinco", "Antena 3 FHD", "Cuatro", "laSexta", "Canal Sur Andalucía", "TV3 Catalunya", "Teledeporte",
        "Cadena SER", "Los 40 Principales", "Radio Nacional de España", "Cine de Barrio", "El Señor de los Anillos",
        "La Casa de Papel", "Élite", "Aquí no hay quien viva", "Documentales de Naturaleza", "Fútbol en directo",
        "Dibujos animados", "Noticias 24 horas",
    };
    QFile file(path);
    // A file that cannot be written ends the benchmark at once, instead of letting it measure an
    // empty list.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    GeneratorRandom random;
    // The 2% of entries that use this token get addresses longer than 2,100 characters.
    const QByteArray longToken = QByteArray(2100, 'a');
    QByteArray chunk;
    // The chunk starts with 4 MiB reserved. The check below flushes it when it comes within 8 KiB
    // of that, so output goes to disk in large writes.
    chunk.reserve(1 << 22);
    chunk.append("#EXTM3U x-tvg-url=\"https://guia.example.com/epg.xml.gz\"\n");
    for (int i = 1; i <= entries; ++i) {
        // The draws happen in a fixed order: group, name, then shape, plus two more for series.
        // Adding or reordering a draw changes every later entry.
        const char *group = groups[random.below(std::size(groups))];
        const char *name = names[random.below(std::size(names))];
        const quint32 shape = random.below(100);
        QByteArray title = QByteArray(name) + ' ' + QByteArray::number(i);
        QByteArray address;
        // Shapes 0–59 are live (60%), 60–74 films (15%), 75–89 episodes (15%), 90–97 radio (8%),
        // and 98–99 long addresses (2%).
        if (shape < 60) {
            address = "http://proveedor.example.com:8080/live/usuario/contraseña/" + QByteArray::number(i) + ".ts";
        } else if (shape < 75) {
            address = "http://proveedor.example.com:8080/movie/usuario/contraseña/" + QByteArray::number(i) + ".mkv";
        } else if (shape < 90) {
            // Each season and episode number is between 1 and 9, so a title gets a suffix such as
            // " S03E07".
            title += " S0" + QByteArray::number(1 + random.below(9)) + "E0" + QByteArray::number(1 + random.below(9));
            address = "http://proveedor.example.com:8080/series/usuario/contraseña/" + QByteArray::number(i) + ".mp4";
        } else if (shape < 98) {
            address = "https://radio.example.com/stream/" + QByteArray::number(i) + "/live.mp3";
        } else {
            address = "https://cdn.example.com/hls/" + QByteArray::number(i) + "/index.m3u8?token=" + longToken;
        }
        // Writes the #EXTINF line, with tvg attributes and group-title before the comma and the
        // title after it, followed by the address on its own line.
        chunk.append("#EXTINF:-1 tvg-id=\"canal").append(QByteArray::number(i)).append(".es\" tvg-name=\"").append(title);
        chunk.append("\" tvg-logo=\"https://logos.example.com/es/canal_").append(QByteArray::number(i));
        chunk.append("_logo.png\" tvg-chno=\"").append(QByteArray::number(i)).append("\" group-title=\"").append(group);
        chunk.append("\",").append(title).append('\n').append(address).append('\n');
        if (chunk.size() > (1 << 22) - 8192) {
            file.write(chunk);
            chunk.clear();
        }
    }
    // Writes whatever is left after the last flush.
    file.write(chunk);
}

// Movies as real panels send them: identifiers and numbers now as text, now as numbers,
// names with accents and symbols, icons with an occasional blank, some empty fields.
inline QByteArray generatedMoviesAnswer(int count)
{
    QByteArray body;
    // Reserves an estimated 256 bytes per entry, so appending rarely has to reallocate.
    body.reserve(qsizetype(count) * 256);
    body.append('[');
    for (int i = 0; i < count; ++i) {
        const qint64 id = 100000 + i;
        if (i)
            body.append(',');
        body.append("{\"num\":");
        body.append(QByteArray::number(i + 1));
        // The literal is split because "c" is a hex digit and would otherwise extend the \xad
        // escape.
        body.append(",\"name\":\"ES: Pel\xc3\xad"
                    "cula n\xc2\xba ");
        body.append(QByteArray::number(i));
        body.append(i % 10 == 0 ? " (2019) 4K \xe2\x98\x85\"" : " (2021) HD\"");
        body.append(",\"stream_type\":\"movie\",\"stream_id\":");
        // Odd entries send stream_id as quoted text and even ones as a bare number.
        body.append(i % 2 ? "\"" + QByteArray::number(id) + "\"" : QByteArray::number(id));
        body.append(",\"stream_icon\":\"http://img.panel.tv/posters/");
        body.append(QByteArray::number(id));
        // Every fiftieth icon address contains a space.
        body.append(i % 50 == 0 ? " large.jpg\"" : "_large.jpg\"");
        body.append(",\"rating\":");
        // The rating lies between 1.0 and 9.9. Entry 0 gets a bare 1.0, and entry 1 gets the
        // quoted text "1.1".
        body.append(
            i % 3 ? "\"" + QByteArray::number((i % 90) / 10.0 + 1, 'f', 1) + "\"" : QByteArray::number((i % 90) / 10.0 + 1, 'f', 1));
        body.append(",\"added\":\"");
        body.append(QByteArray::number(1700000000 + i));
        body.append("\",\"category_id\":\"");
        body.append(QByteArray::number(i % 40 + 1));
        body.append("\",\"container_extension\":\"");
        body.append(i % 4 ? "mkv" : "mp4");
        // direct_source is always empty.
        body.append("\",\"direct_source\":\"\"}");
    }
    body.append(']');
    return body;
}

// A panel's "get_live_streams" answer of `count` channels: numbers and identifiers now as text, now
// as numbers, guide keys on most, logos with an occasional blank, and one channel in ten a radio
// station by its name or its category.
inline QByteArray generatedLiveAnswer(int count)
{
    QByteArray body;
    body.reserve(qsizetype(count) * 200);
    body.append('[');
    for (int i = 0; i < count; ++i) {
        const qint64 id = 500000 + i;
        if (i)
            body.append(',');
        body.append("{\"num\":");
        body.append(QByteArray::number(i + 1));
        body.append(",\"name\":\"");
        // Entries with i % 10 == 3 are named as radio stations.
        body.append(i % 10 == 3 ? "Radio Cl\xc3\xa1sica FM " : "ES: Canal Deportes HD \xe2\x98\x85 ");
        body.append(QByteArray::number(i));
        body.append("\",\"stream_type\":\"live\",\"stream_id\":");
        body.append(i % 2 ? "\"" + QByteArray::number(id) + "\"" : QByteArray::number(id));
        body.append(",\"stream_icon\":\"http://img.panel.tv/logos/");
        body.append(QByteArray::number(id));
        body.append(i % 50 == 0 ? " logo.png\"" : "_logo.png\"");
        body.append(",\"epg_channel_id\":");
        // Every fourth entry, starting at entry 0, has a null guide key instead of text.
        body.append(i % 4 ? "\"canal" + QByteArray::number(i) + ".es\"" : QByteArray("null"));
        body.append(",\"added\":\"");
        body.append(QByteArray::number(1700000000 + i));
        body.append("\",\"category_id\":\"");
        body.append(QByteArray::number(i % 40 + 1));
        body.append("\",\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\",\"tv_archive_duration\":0}");
    }
    body.append(']');
    return body;
}

// A panel's "get_series" answer of `count` series: covers, backdrops on some, plots, cast,
// genres and years on most, ratings as text or numbers.
inline QByteArray generatedSeriesAnswer(int count)
{
    static const char *const genres[] = { "Drama", "Comedia", "Acci\xc3\xb3n, Aventura", "Drama / Crimen", "Animaci\xc3\xb3n",
        "Documental", "Ciencia ficci\xc3\xb3n", "Suspense" };
    QByteArray body;
    body.reserve(qsizetype(count) * 420);
    body.append('[');
    for (int i = 0; i < count; ++i) {
        const qint64 id = 900000 + i;
        if (i)
            body.append(',');
        body.append("{\"num\":");
        body.append(QByteArray::number(i + 1));
        body.append(",\"name\":\"ES: La serie n\xc2\xba ");
        body.append(QByteArray::number(i));
        body.append(i % 7 == 0 ? " (2023) \xe2\x98\x85\"" : " (2022)\"");
        body.append(",\"series_id\":");
        body.append(i % 2 ? "\"" + QByteArray::number(id) + "\"" : QByteArray::number(id));
        body.append(",\"cover\":\"http://img.panel.tv/covers/");
        body.append(QByteArray::number(id));
        body.append(".jpg\",\"plot\":\"");
        body.append(i % 5 ? "Una familia se enfrenta a su pasado en un pueblo de la costa." : "");
        // Split for the same reason as above: "e" is a hex digit.
        body.append("\",\"cast\":\"Ana P\xc3\xa9rez, Jos\xc3\xa9 N\xc3\xba\xc3\xb1" "ez\",\"director\":\"");
        body.append(i % 3 ? "Pedro Almod\xc3\xb3var" : "");
        body.append("\",\"genre\":\"");
        // The genre cycles through the eight entries by index.
        body.append(genres[i % std::size(genres)]);
        body.append("\",\"releaseDate\":\"");
        // The release year runs from 1990 to 2025.
        body.append(QByteArray::number(1990 + i % 36));
        body.append("-05-01\",\"last_modified\":\"");
        body.append(QByteArray::number(1700000000 + i));
        body.append("\",\"rating\":");
        body.append(i % 3 ? "\"" + QByteArray::number((i % 90) / 10.0 + 1, 'f', 1) + "\"" : QByteArray::number((i % 90) / 10.0 + 1, 'f', 1));
        body.append(",\"backdrop_path\":");
        // Every fourth series has an empty backdrop array.
        body.append(i % 4 ? "[\"https://image.tmdb.example/t/p/w1280/" + QByteArray::number(id) + ".jpg\"]" : QByteArray("[]"));
        body.append(",\"youtube_trailer\":\"\",\"episode_run_time\":\"45\",\"category_id\":\"");
        body.append(QByteArray::number(i % 40 + 1));
        body.append("\"}");
    }
    body.append(']');
    return body;
}

// A panel's categories answer of `count` categories ("1" to `count`), named with `word`.
inline QByteArray generatedCategoriesAnswer(int count, const char *word)
{
    // Identifiers run from 1 to count; when count is zero or negative, the result is "[]".
    QByteArray body("[");
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            body.append(',');
        body.append("{\"category_id\":\"").append(QByteArray::number(i)).append("\",\"category_name\":\"");
        // Split so that the "a" after \xb1 is not read as part of the escape.
        body.append(word).append(" \xc2\xab").append(QByteArray::number(i)).append("\xc2\xbb Espa\xc3\xb1" "a\",\"parent_id\":0}");
    }
    body.append(']');
    return body;
}
