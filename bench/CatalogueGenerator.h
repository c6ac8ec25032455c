#pragma once

#include "model/MediaKind.h"
#include "model/PlaylistContent.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

// A catalogue whose entries use every field, each optional one present in some entries and absent in
// others, with texts that JSON must escape and identifiers beyond 32 bits.
inline PlaylistContent generatedCatalogue(int itemCount)
{
    PlaylistContent content;
    const QList<MediaKind> kinds = allMediaKinds();
    for (MediaKind kind : kinds) {
        QList<MediaCategory> categories;
        for (int i = 0; i < 20; ++i)
            categories.append(
                { QStringLiteral("%1").arg(i + 1), QStringLiteral("Categoría %1 «%2» ★").arg(i).arg(mediaKindRaw(kind)), kind });
        content.categoriesByKind.insert(mediaKindRaw(kind), categories);
        content.itemsByKind.insert(mediaKindRaw(kind), {});
    }
    for (int i = 0; i < itemCount; ++i) {
        const MediaKind kind = kinds.at(i % kinds.size());
        const QString raw = mediaKindRaw(kind);
        const qint64 panelID = 4294967296LL + i;
        MediaItem item;
        item.id = raw + QLatin1Char('-') + QString::number(panelID);
        item.streamID = QString::number(panelID);
        item.name = QStringLiteral("DE: Canal %1 Sports HD ÄÖÜ ★ \"quoted\" back\\slash\ttab").arg(i);
        item.kind = kind;
        if (i % 7 != 0)
            item.logo = AddressText::of(QUrl(QStringLiteral("http://img.example.com:8080/logos/channel_%1 large.png?size=200&v=%2").arg(i).arg(i % 3)));
        if (i % 5 != 0)
            item.categoryID = QString::number(i % 20 + 1);
        if (i % 2 == 0)
            item.groupTitle = QStringLiteral("Grupo %1 / España").arg(i % 11);
        if (i % 3 != 0)
            item.directURL = AddressText::of(QUrl(QStringLiteral("https://stream.example.com/%1/%2.m3u8?token=a%2Fb").arg(raw).arg(i)));
        if (kind == MediaKind::movie || kind == MediaKind::series)
            item.containerExtension = i % 2 ? QStringLiteral("mkv") : QStringLiteral("mp4");
        if (i % 4 == 0)
            item.epgChannelID = QStringLiteral("canal%1.es").arg(i);
        if (i % 6 != 5)
            item.number = panelID;
        if (i % 3 == 1)
            item.rating = (i % 100) / 10.0 + 0.1;
        if (i % 8 < 3)
            item.plot = QStringLiteral("Línea uno\nLínea dos con emoji 🎬 y \x01 control");
        if (i % 9 < 4)
            item.year = QString::number(1950 + i % 75);
        if (i % 10 < 2)
            item.cast = QStringLiteral("Ana Pérez, José Núñez");
        if (i % 10 == 3)
            item.director = QStringLiteral("Pedro Almodóvar");
        if (i % 4 == 1)
            item.genre = QStringLiteral("Drama / Comedia");
        if (i % 5 == 2)
            item.durationSeconds = 5400.5 + i;
        if (i % 3 == 2)
            item.addedAt = 1700000017.0 + i;
        if (i % 11 == 0)
            item.backdrop = AddressText::of(QUrl(QStringLiteral("https://image.example.org/t/p/w1280/%1_ñ.jpg").arg(i)));
        content.itemsByKind[raw].append(item);
    }
    content.rebuildCounts();
    content.updatedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0, 7), QTimeZone::utc());
    return content;
}
