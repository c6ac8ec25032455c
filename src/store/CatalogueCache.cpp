#include "store/CatalogueCache.h"

#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "model/UUIDText.h"
#include "store/DataFiles.h"

#include <QFile>
#include <QUrl>

#include <simdjson.h>

#include <cmath>
#include <string_view>

namespace od = simdjson::ondemand;

namespace {

using namespace std::string_view_literals;

QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

bool readString(od::value &value, QString &out)
{
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS)
        return false;
    out = text(view);
    return true;
}

bool readDouble(od::value &value, double &out)
{
    od::number number;
    if (value.get_number().get(number) != simdjson::SUCCESS)
        return false;
    switch (number.get_number_type()) {
    case od::number_type::floating_point_number:
        out = number.get_double();
        return true;
    case od::number_type::signed_integer:
        out = double(number.get_int64());
        return true;
    case od::number_type::unsigned_integer:
        out = double(number.get_uint64());
        return true;
    }
    return false;
}

// A number without a fraction that fits 64 bits, as JsonFields::whole reads it.
bool readWhole(od::value &value, qint64 &out)
{
    od::number number;
    if (value.get_number().get(number) != simdjson::SUCCESS)
        return false;
    switch (number.get_number_type()) {
    case od::number_type::signed_integer:
        out = number.get_int64();
        return true;
    case od::number_type::unsigned_integer:
        return false;
    case od::number_type::floating_point_number: {
        const double real = number.get_double();
        if (!std::isfinite(real) || std::trunc(real) != real || real < -9223372036854775808.0 || real >= 9223372036854775808.0)
            return false;
        out = qint64(real);
        return true;
    }
    }
    return false;
}

// A non-empty text that forms a valid address, as JsonFields::address reads it.
bool readAddress(od::value &value, QUrl &out)
{
    QString raw;
    if (!readString(value, raw) || raw.isEmpty())
        return false;
    QUrl url(raw);
    if (!url.isValid())
        return false;
    out = std::move(url);
    return true;
}

bool readKind(od::value &value, MediaKind &out)
{
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS)
        return false;
    if (view == "live"sv)
        out = MediaKind::live;
    else if (view == "radio"sv)
        out = MediaKind::radio;
    else if (view == "movie"sv)
        out = MediaKind::movie;
    else if (view == "series"sv)
        out = MediaKind::series;
    else
        return false;
    return true;
}

// An optional field: a null reads as absent, any other value through `read`.
template <typename T, typename Read> bool readOptional(od::value &value, std::optional<T> &out, Read read)
{
    od::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return false;
    if (type == od::json_type::null) {
        bool isNull = false;
        if (value.is_null().get(isNull) != simdjson::SUCCESS || !isNull)
            return false;
        out.reset();
        return true;
    }
    T present {};
    if (!read(value, present))
        return false;
    out = std::move(present);
    return true;
}

bool decodeItem(od::value &value, MediaItem &item)
{
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : unsigned { hasID = 1, hasStreamID = 2, hasName = 4, hasKind = 8, required = 15 };
    unsigned seen = 0;
    for (auto fieldResult : object) {
        od::field field;
        std::string_view key;
        if (std::move(fieldResult).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
            return false;
        od::value &field_value = field.value();
        bool ok = true;
        if (key == "id"sv) {
            ok = readString(field_value, item.id);
            seen |= hasID;
        } else if (key == "name"sv) {
            ok = readString(field_value, item.name);
            seen |= hasName;
        } else if (key == "streamID"sv) {
            ok = readString(field_value, item.streamID);
            seen |= hasStreamID;
        } else if (key == "kind"sv) {
            ok = readKind(field_value, item.kind);
            seen |= hasKind;
        } else if (key == "logo"sv) {
            ok = readOptional(field_value, item.logo, readAddress);
        } else if (key == "categoryID"sv) {
            ok = readOptional(field_value, item.categoryID, readString);
        } else if (key == "groupTitle"sv) {
            ok = readOptional(field_value, item.groupTitle, readString);
        } else if (key == "directURL"sv) {
            ok = readOptional(field_value, item.directURL, readAddress);
        } else if (key == "containerExtension"sv) {
            ok = readOptional(field_value, item.containerExtension, readString);
        } else if (key == "epgChannelID"sv) {
            ok = readOptional(field_value, item.epgChannelID, readString);
        } else if (key == "number"sv) {
            ok = readOptional(field_value, item.number, readWhole);
        } else if (key == "rating"sv) {
            ok = readOptional(field_value, item.rating, readDouble);
        } else if (key == "plot"sv) {
            ok = readOptional(field_value, item.plot, readString);
        } else if (key == "year"sv) {
            ok = readOptional(field_value, item.year, readString);
        } else if (key == "cast"sv) {
            ok = readOptional(field_value, item.cast, readString);
        } else if (key == "director"sv) {
            ok = readOptional(field_value, item.director, readString);
        } else if (key == "genre"sv) {
            ok = readOptional(field_value, item.genre, readString);
        } else if (key == "durationSeconds"sv) {
            ok = readOptional(field_value, item.durationSeconds, readDouble);
        } else if (key == "addedAt"sv) {
            ok = readOptional(field_value, item.addedAt, readDouble);
        } else if (key == "backdrop"sv) {
            ok = readOptional(field_value, item.backdrop, readAddress);
        }
        if (!ok)
            return false;
    }
    return seen == required;
}

bool decodeCategory(od::value &value, MediaCategory &category)
{
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : unsigned { hasID = 1, hasName = 2, hasKind = 4, required = 7 };
    unsigned seen = 0;
    for (auto fieldResult : object) {
        od::field field;
        std::string_view key;
        if (std::move(fieldResult).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
            return false;
        od::value &field_value = field.value();
        bool ok = true;
        if (key == "id"sv) {
            ok = readString(field_value, category.id);
            seen |= hasID;
        } else if (key == "name"sv) {
            ok = readString(field_value, category.name);
            seen |= hasName;
        } else if (key == "kind"sv) {
            ok = readKind(field_value, category.kind);
            seen |= hasKind;
        }
        if (!ok)
            return false;
    }
    return seen == required;
}

// An object of arrays of records, keyed by the kind's raw text.
template <typename Record, typename Decode> bool decodeLists(od::value &value, QHash<QString, QList<Record>> &out, Decode decodeRecord)
{
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    for (auto fieldResult : object) {
        od::field field;
        std::string_view key;
        if (std::move(fieldResult).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
            return false;
        const QString kindKey = text(key);
        od::array array;
        if (field.value().get_array().get(array) != simdjson::SUCCESS)
            return false;
        size_t count = 0;
        if (array.count_elements().get(count) != simdjson::SUCCESS)
            return false;
        QList<Record> records;
        records.reserve(qsizetype(count));
        for (auto elementResult : array) {
            od::value element;
            if (std::move(elementResult).get(element) != simdjson::SUCCESS)
                return false;
            Record &record = records.emplace_back();
            if (!decodeRecord(element, record))
                return false;
        }
        out.insert(kindKey, std::move(records));
    }
    return true;
}

bool decodeCounts(od::value &value, QHash<QString, qint64> &out)
{
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    for (auto fieldResult : object) {
        od::field field;
        std::string_view key;
        if (std::move(fieldResult).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
            return false;
        qint64 count = 0;
        if (!readWhole(field.value(), count))
            return false;
        out.insert(text(key), count);
    }
    return true;
}

std::optional<PlaylistContent> decodePadded(const simdjson::padded_string &json)
{
    od::parser parser;
    od::document document;
    if (parser.iterate(json).get(document) != simdjson::SUCCESS)
        return std::nullopt;
    od::object root;
    if (document.get_object().get(root) != simdjson::SUCCESS)
        return std::nullopt;

    PlaylistContent content;
    enum : unsigned { hasCategories = 1, hasItems = 2, hasCounts = 4, hasUpdated = 8, required = 15 };
    unsigned seen = 0;
    for (auto fieldResult : root) {
        od::field field;
        std::string_view key;
        if (std::move(fieldResult).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
            return std::nullopt;
        od::value &value = field.value();
        bool ok = true;
        if (key == "itemsByKind"sv) {
            content.itemsByKind.clear();
            ok = decodeLists<MediaItem>(value, content.itemsByKind, decodeItem);
            seen |= hasItems;
        } else if (key == "categoriesByKind"sv) {
            content.categoriesByKind.clear();
            ok = decodeLists<MediaCategory>(value, content.categoriesByKind, decodeCategory);
            seen |= hasCategories;
        } else if (key == "categoryCounts"sv) {
            content.categoryCounts.clear();
            ok = decodeCounts(value, content.categoryCounts);
            seen |= hasCounts;
        } else if (key == "updatedAt"sv) {
            QString raw;
            ok = readString(value, raw);
            const std::optional<QDateTime> date = ok ? JSONStore::dateFromText(raw) : std::nullopt;
            ok = date.has_value();
            if (ok)
                content.updatedAt = *date;
            seen |= hasUpdated;
        }
        if (!ok)
            return std::nullopt;
    }
    if (seen != required)
        return std::nullopt;
    // Anything after the root object makes the file unreadable, as it does for QJsonDocument.
    const char *trailing = nullptr;
    if (document.current_location().get(trailing) == simdjson::SUCCESS)
        return std::nullopt;
    return content;
}

} // namespace

namespace CatalogueCache {

QString fileName(const QUuid &playlistID)
{
    return QStringLiteral("cache-") + uuidText(playlistID) + QStringLiteral(".json");
}

QString path(const QUuid &playlistID)
{
    return AppPaths::file(fileName(playlistID));
}

std::optional<PlaylistContent> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    simdjson::padded_string json(size_t(qMax<qint64>(size, 0)));
    if (size > 0 && file.read(json.data(), size) != size)
        return std::nullopt;
    return decodePadded(json);
}

std::optional<PlaylistContent> decode(const QByteArray &bytes)
{
    const simdjson::padded_string json(bytes.constData(), size_t(bytes.size()));
    return decodePadded(json);
}

bool write(const QString &path, const PlaylistContent &content)
{
    return DataFiles::writeBytes(path, content.toJsonBytes());
}

} // namespace CatalogueCache
