/*
 * Implements the catalogue's lookups, its per-category counts and its Qt JSON form. Items and
 * categories are kept per kind under the kind's raw text, and counts under that text, "|" and a
 * category identifier, all built with mediaKindRaw. Reading keeps counts exactly as stored, so
 * rebuildCounts has to run after the items change. The byte forms hand over to
 * PlaylistContentBytes.
 */
#include "model/PlaylistContent.h"

#include "model/JsonFields.h"
#include "model/PlaylistContentBytes.h"

#include <QJsonArray>
#include <QTimeZone>

#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// For a kind whose raw text is "movie" and category "12", the key is "movie|12".
QString countKey(MediaKind kind, const QString &categoryID)
{
    return mediaKindRaw(kind) + QLatin1Char('|') + categoryID;
}

template <typename Record> QJsonObject listsToJson(const QHash<QString, QList<Record>> &lists)
{
    QJsonObject object;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        QJsonArray array;
        for (const Record &record : it.value())
            array.append(record.toJson());
        object.insert(it.key(), array);
    }
    return object;
}

template <typename Record> std::optional<QHash<QString, QList<Record>>> listsFromJson(const QJsonValue &value)
{
    // Only entries have groups; one block per group across every kind's list.
    MediaGroupPool groups;
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    QHash<QString, QList<Record>> lists;
    lists.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A kind whose value is not an array, or one unreadable record in any list, fails the
        // whole read.
        if (!it.value().isArray())
            return std::nullopt;
        const QJsonArray array = it.value().toArray();
        QList<Record> records;
        records.reserve(array.size());
        for (const QJsonValue &entry : array) {
            std::optional<Record> record;
            // Only items take the shared pool, so entries with equal group fields across all kinds
            // share one block.
            if constexpr (std::is_same_v<Record, MediaItem>)
                record = MediaItem::fromJson(entry, groups);
            else
                record = Record::fromJson(entry);
            if (!record)
                return std::nullopt;
            records.append(std::move(*record));
        }
        lists.insert(it.key(), std::move(records));
    }
    return lists;
}

} // namespace

QDateTime PlaylistContent::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

bool PlaylistContent::isEmpty() const
{
    // Only itemsByKind is checked, so a catalogue with categories but no entries still counts as
    // empty.
    for (const QList<MediaItem> &items : itemsByKind) {
        if (!items.isEmpty())
            return false;
    }
    return true;
}

QList<MediaItem> PlaylistContent::items(MediaKind kind) const
{
    // A kind with nothing stored yields an empty list.
    return itemsByKind.value(mediaKindRaw(kind));
}

QList<MediaCategory> PlaylistContent::categories(MediaKind kind) const
{
    return categoriesByKind.value(mediaKindRaw(kind));
}

qint64 PlaylistContent::count(MediaKind kind, const QString &categoryID) const
{
    return categoryCounts.value(countKey(kind, categoryID), 0);
}

void PlaylistContent::rebuildCounts()
{
    // The counts are built into a fresh hash and then moved in, so a category that no longer has
    // entries loses its count. Example: three movies, two with categoryID "7" and one with none,
    // give "movie|7" = 2 and "movie|__todas__" = 3.
    QHash<QString, qint64> counts;
    for (MediaKind kind : allMediaKinds()) {
        const QList<MediaItem> entries = items(kind);
        for (const MediaItem &item : entries) {
            // An entry without a categoryID counts only in its kind's total.
            if (item.group->categoryID)
                ++counts[countKey(kind, *item.group->categoryID)];
        }
        counts.insert(countKey(kind, allCategoriesID), entries.size());
    }
    categoryCounts = std::move(counts);
}

QJsonObject PlaylistContent::toJson() const
{
    QJsonObject counts;
    for (auto it = categoryCounts.cbegin(); it != categoryCounts.cend(); ++it)
        counts.insert(it.key(), it.value());
    return QJsonObject { { "categoriesByKind"_L1, listsToJson(categoriesByKind) }, { "itemsByKind"_L1, listsToJson(itemsByKind) },
        { "categoryCounts"_L1, counts }, { "updatedAt"_L1, JsonFields::instantValue(updatedAt) } };
}

std::optional<PlaylistContent> PlaylistContent::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    auto categories = listsFromJson<MediaCategory>(object.value("categoriesByKind"_L1));
    auto items = listsFromJson<MediaItem>(object.value("itemsByKind"_L1));
    const std::optional<QDateTime> updatedAt = JsonFields::instant(object.value("updatedAt"_L1));
    const QJsonValue countsValue = object.value("categoryCounts"_L1);
    // All four keys are read before any of them is checked; a missing key makes its reader fail,
    // so any missing or malformed key gives nothing.
    if (!categories || !items || !updatedAt || !countsValue.isObject())
        return std::nullopt;

    PlaylistContent content;
    const QJsonObject counts = countsValue.toObject();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        // Each count must be a whole number as JsonFields::whole reads it; one fractional or
        // non-numeric value fails the read.
        const std::optional<qint64> count = JsonFields::whole(it.value());
        if (!count)
            return std::nullopt;
        content.categoryCounts.insert(it.key(), *count);
    }
    content.categoriesByKind = std::move(*categories);
    content.itemsByKind = std::move(*items);
    content.updatedAt = *updatedAt;
    return content;
}

QByteArray PlaylistContent::toJsonBytes() const
{
    // Same keys and values as toJson, but written directly as bytes by PlaylistContentBytes rather
    // than through Qt's JSON classes.
    return PlaylistContentBytes::write(*this);
}

std::optional<PlaylistContent> PlaylistContent::fromJsonBytes(const QByteArray &bytes)
{
    return PlaylistContentBytes::read(bytes);
}
