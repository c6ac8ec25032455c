#pragma once

#include "model/MediaCategory.h"
#include "model/MediaItem.h"
#include "model/MediaKind.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The whole catalogue of one playlist; its JSON form is the playlist's catalogue cache file.
struct PlaylistContent
{
    // The category identifier that stands for every entry of a kind in categoryCounts.
    static inline const QString allCategoriesID = QStringLiteral("__todas__");

    // Keyed by the kind's raw text.
    QHash<QString, QList<MediaCategory>> categoriesByKind;
    QHash<QString, QList<MediaItem>> itemsByKind;
    // Keyed by the kind's raw text, "|" and a category identifier. Stored, not recomputed on reading.
    QHash<QString, qint64> categoryCounts;
    QDateTime updatedAt = distantPast();

    bool operator==(const PlaylistContent &) const = default;

    // 0001-01-01T00:00:00Z: a catalogue that was never assembled.
    static QDateTime distantPast();

    // True when no kind has an entry; categories and counts are not considered.
    bool isEmpty() const;
    QList<MediaItem> items(MediaKind kind) const;
    QList<MediaCategory> categories(MediaKind kind) const;
    // 0 when nothing is stored for the kind and category.
    qint64 count(MediaKind kind, const QString &categoryID) const;
    // Recounts every category of every kind, and each kind's "__todas__" (also when it is 0).
    void rebuildCounts();

    QJsonObject toJson() const;
    // Nothing when any of the four keys is missing, or any item or category anywhere cannot be read.
    static std::optional<PlaylistContent> fromJson(const QJsonValue &value);

    // The catalogue cache file's bytes, and back.
    QByteArray toJsonBytes() const;
    static std::optional<PlaylistContent> fromJsonBytes(const QByteArray &bytes);
};
