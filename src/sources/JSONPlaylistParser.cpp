/*
 * Reads a free-form JSON playlist with simdjson and walks it recursively, turning objects that
 * carry a stream address into media items. Walker decides for each object whether it is an item, a
 * map of names to addresses, or a container to descend into, and hands a group name down from
 * enclosing keys. Lookup gathers, once per object, the fields whose key caselessly matches a known
 * spelling. The first* helpers then take the first usable value across a key table, in that
 * table's priority order. Addresses, groups and item numbering all come from the one
 * PlaylistEntries::Maker a Walker owns.
 */
#include "sources/JSONPlaylistParser.h"

#include "foundation/Localized.h"
#include "sources/PlaylistEntries.h"
#include "sources/PlaylistText.h"

#include <simdjson.h>

#include <array>
#include <charconv>
#include <span>
#include <cmath>
#include <string_view>
#include <vector>

using namespace PlaylistText;
using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

using KeyTable = std::span<const std::string_view>;

// Each table is in priority order: the first key present with a usable value wins. Keys are
// written lower-case because the caseless comparison lowers only the document's side.
constexpr std::string_view urlKeys[] = {"url", "stream_url", "streamurl", "link", "source", "src", "file", "path", "address", "uri", "stream"};
constexpr std::string_view nameKeys[] = {"name", "title", "channel", "channel_name", "tvg-name", "tvgname", "display_name", "displayname", "label"};
constexpr std::string_view groupKeys[] = {"group", "group-title", "grouptitle", "category", "category_name", "categoryname", "genre", "section", "bouquet"};
constexpr std::string_view logoKeys[] = {"logo", "icon", "tvg-logo", "tvglogo", "stream_icon", "image", "poster", "cover", "thumbnail", "thumb", "img"};
constexpr std::string_view kindKeys[] = {"type", "kind", "stream_type", "media_type"};
constexpr std::string_view epgIDKeys[] = {"tvg-id", "tvgid", "epg_channel_id", "epg_id"};
constexpr std::string_view numberKeys[] = {"num", "number", "chno", "tvg-chno", "position"};
constexpr std::string_view ratingKeys[] = {"rating", "score"};
constexpr std::string_view plotKeys[] = {"plot", "description", "desc", "overview", "synopsis"};
constexpr std::string_view yearKeys[] = {"year", "releasedate", "release_date"};
constexpr std::string_view genreKeys[] = {"genre", "genres"};
// Keys that only wrap a list. Descending through them keeps the inherited group instead of naming
// a new one; they are not in Lookup's tables.
constexpr std::string_view containerKeys[] = {"channels", "items", "streams", "playlist", "data", "list", "entries", "results", "live", "movies", "series", "radio"};

// Only ASCII capitals in `text` are lowered, so `lower` must already be lower-case; bytes beyond
// ASCII must match exactly.
bool asciiCaselessEquals(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != lower[i])
            return false;
    }
    return true;
}

bool asciiCaselessStartsWith(std::string_view text, std::string_view lower)
{
    return text.size() >= lower.size() && asciiCaselessEquals(text.substr(0, lower.size()), lower);
}

bool isContainerKey(std::string_view key)
{
    for (const std::string_view container : containerKeys) {
        if (asciiCaselessEquals(key, container))
            return true;
    }
    return false;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The standard text of a JSON number: integers as digits, other values in their shortest form.
QString numberText(const element &value)
{
    // Integers that fit int64 are tried first, and uint64 catches those above its maximum, such as
    // 18446744073709551615. Every other number prints in Qt's shortest round-trip form, so 0.1
    // gives "0.1".
    int64_t signedValue;
    if (value.get_int64().get(signedValue) == simdjson::SUCCESS)
        return QString::number(signedValue);
    uint64_t unsignedValue;
    if (value.get_uint64().get(unsignedValue) == simdjson::SUCCESS)
        return QString::number(unsignedValue);
    const double doubleValue = value.get_double().value_unsafe();
    return QString::number(doubleValue, 'g', QLocale::FloatingPointShortest);
}

// An optional sign and decimal digits, the whole text, within 64 bits.
std::optional<qint64> integerFromUtf8(std::string_view text)
{
    // One leading '+' is dropped because from_chars takes none. "+" and "+-5" are refused, and
    // text with trailing characters such as "12a", or a value beyond 64 bits, fails the error or
    // end check.
    std::string_view number = text;
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    if (number.empty() || (number.front() == '-' && text.front() == '+'))
        return std::nullopt;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

std::optional<double> doubleFromUtf8(std::string_view text)
{
    std::string_view number = text;
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    // After one '+' is dropped, a second sign such as "++1" or "+-1" is refused. from_chars also
    // reads "inf" and "nan", which the finiteness check turns away.
    if (number.empty() || number.front() == '+' || (text.front() == '+' && number.front() == '-'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The fields of one object whose lower-cased key is one the reader knows, so that every table
// lookup scans a handful of fields instead of the whole object.
class Lookup
{
public:
    // Keys longer than 16 bytes cannot match any table entry, whose longest is 14 bytes, so they
    // are skipped before comparing. The stored key is the table's own lower-case view, which lets
    // find compare exactly.
    explicit Lookup(simdjson::dom::object object)
    {
        for (const auto field : object) {
            if (field.key.size() > longestKey)
                continue;
            const std::string_view known = knownKey(field.key);
            if (known.empty())
                continue;
            // When two keys differ only in case, the first one stands for both.
            if (find(known) == nullptr)
                m_fields.push_back({known, field.value});
        }
    }

    // A blank or whitespace-only string does not stop the search: {"name":"  ","title":"News"}
    // gives "News". Numbers become their JSON text and booleans "1" or "0"; null, arrays and
    // objects are passed over.
    std::optional<QString> firstString(KeyTable keys) const
    {
        for (const std::string_view key : keys) {
            const element *value = find(key);
            if (!value)
                continue;
            switch (value->type()) {
            case element_type::STRING: {
                std::string_view text;
                text = value->get_string().value_unsafe();
                const QString trimmedText = trimmed(fromUtf8(text)).toString();
                if (!trimmedText.isEmpty())
                    return trimmedText;
                break;
            }
            case element_type::INT64:
            case element_type::UINT64:
            case element_type::DOUBLE:
                return numberText(*value);
            case element_type::BOOL: {
                bool flag = false;
                flag = value->get_bool().value_unsafe();
                return flag ? QStringLiteral("1") : QStringLiteral("0");
            }
            default:
                break;
            }
        }
        return std::nullopt;
    }

    // A string counts only when its whole text is an integer, so "12" gives 12, while "12.5" or
    // "5a" move the search on to the next key.
    std::optional<qint64> firstInt(KeyTable keys) const
    {
        for (const std::string_view key : keys) {
            const element *value = find(key);
            if (!value)
                continue;
            switch (value->type()) {
            case element_type::INT64: {
                int64_t number = 0;
                number = value->get_int64().value_unsafe();
                return number;
            }
            case element_type::UINT64:
            case element_type::DOUBLE: {
                double number = 0;
                number = value->get_double().value_unsafe();
                // Truncated toward zero; values beyond 64 bits are not a channel number.
                if (std::isfinite(number) && std::fabs(number) < 9.2e18)
                    return qint64(number);
                break;
            }
            case element_type::BOOL: {
                bool flag = false;
                flag = value->get_bool().value_unsafe();
                return flag ? 1 : 0;
            }
            case element_type::STRING: {
                std::string_view text;
                text = value->get_string().value_unsafe();
                if (const std::optional<qint64> number = integerFromUtf8(text))
                    return number;
                break;
            }
            default:
                break;
            }
        }
        return std::nullopt;
    }

    // Any numeric type converts to double. A string must be a finite number as doubleFromUtf8
    // reads it, so {"rating":"7.5"} gives 7.5 and {"rating":"n/a","score":8} gives 8.
    std::optional<double> firstDouble(KeyTable keys) const
    {
        for (const std::string_view key : keys) {
            const element *value = find(key);
            if (!value)
                continue;
            switch (value->type()) {
            case element_type::INT64:
            case element_type::UINT64:
            case element_type::DOUBLE: {
                double number = 0;
                number = value->get_double().value_unsafe();
                return number;
            }
            case element_type::BOOL: {
                bool flag = false;
                flag = value->get_bool().value_unsafe();
                return flag ? 1.0 : 0.0;
            }
            case element_type::STRING: {
                std::string_view text;
                text = value->get_string().value_unsafe();
                if (const std::optional<double> number = doubleFromUtf8(text))
                    return number;
                break;
            }
            default:
                break;
            }
        }
        return std::nullopt;
    }

private:
    struct Field
    {
        std::string_view key;
        element value;
    };

    static constexpr size_t longestKey = 16;

    // Tables are searched in the order listed, so a key found in two tables resolves to the first.
    // "genre" maps to the groupKeys entry, and since find compares contents it answers genreKeys
    // too: {"genre":"Drama"} supplies both group and genre.
    static std::string_view knownKey(std::string_view key)
    {
        static const std::array<KeyTable, 11> tables = {urlKeys, nameKeys, groupKeys, logoKeys, kindKeys, epgIDKeys,
                                                        numberKeys, ratingKeys, plotKeys, yearKeys, genreKeys};
        for (const KeyTable table : tables) {
            for (const std::string_view known : table) {
                if (asciiCaselessEquals(key, known))
                    return known;
            }
        }
        return {};
    }

    // A linear scan is enough, since the list holds at most one field for each distinct known key.
    const element *find(std::string_view key) const
    {
        for (const Field &field : m_fields) {
            if (field.key == key)
                return &field.value;
        }
        return nullptr;
    }

    std::vector<Field> m_fields;
};

// The word is lowered and must equal one entry whole: "VOD" gives movie, while "Live TV" gives
// nothing and the caller falls back to classifying by path.
std::optional<MediaKind> kindFromWord(const QString &word)
{
    static const std::array<std::pair<const char16_t *, MediaKind>, 15> words = {{
        {u"live", MediaKind::live},     {u"tv", MediaKind::live},         {u"channel", MediaKind::live},
        {u"canal", MediaKind::live},    {u"radio", MediaKind::radio},     {u"audio", MediaKind::radio},
        {u"movie", MediaKind::movie},   {u"vod", MediaKind::movie},       {u"film", MediaKind::movie},
        {u"pelicula", MediaKind::movie}, {u"película", MediaKind::movie}, {u"series", MediaKind::series},
        {u"serie", MediaKind::series},  {u"show", MediaKind::series},     {u"tvshow", MediaKind::series},
    }};
    const QString lowered = word.toLower();
    for (const auto &[text, kind] : words) {
        if (lowered == QStringView(text))
            return kind;
    }
    return std::nullopt;
}

class Walker
{
public:
    Walker(QList<MediaItem> &items)
        : m_items(items)
    {
    }

    qsizetype rejected() const { return m_rejected; }

    // The root enters at depth 1 and each level of nesting adds one. Values nested past maxDepth
    // are dropped without a warning, and scalars outside an object are ignored.
    void collect(const element &value, const std::optional<QString> &group, int depth)
    {
        if (depth > JSONPlaylistParser::maxDepth)
            return;
        if (value.type() == element_type::ARRAY) {
            simdjson::dom::array array;
            array = value.get_array().value_unsafe();
            for (const element child : array)
                collect(child, group, depth + 1);
        } else if (value.type() == element_type::OBJECT) {
            simdjson::dom::object object;
            object = value.get_object().value_unsafe();
            collectObject(object, group, depth);
        }
    }

private:
    void collectObject(simdjson::dom::object object, const std::optional<QString> &group, int depth)
    {
        const Lookup lookup(object);
        // First rule: an address under a URL key makes the whole object one item, and nothing
        // inside it is visited. An address the maker refuses is counted as rejected, and the
        // object is then tried by the other rules.
        if (const std::optional<QString> addressText = lookup.firstString(urlKeys)) {
            if (const std::optional<PlaylistEntries::Address> address = m_maker.addresses.address(*addressText)) {
                itemFromObject(lookup, *address, group);
                return;
            }
            ++m_rejected;
        }

        bool madeNamedItems = false;
        for (const auto field : object) {
            if (field.value.type() != element_type::STRING)
                continue;
            std::string_view text;
            text = field.value.get_string().value_unsafe();
            if (!asciiCaselessStartsWith(text, "http"))
                continue;
            const std::optional<PlaylistEntries::Address> address = m_maker.addresses.address(fromUtf8(text));
            if (!address)
                continue;
            itemFromNamedAddress(fromUtf8(field.key), *address, group);
            madeNamedItems = true;
        }
        if (madeNamedItems)
            return;

        // Third rule, reached only when nothing was made: descend into nested values. A container
        // key keeps the inherited group and any other key becomes the group, so
        // {"Deportes":[{"url":…}]} files its items under "Deportes".
        for (const auto field : object) {
            const element_type type = field.value.type();
            if (type != element_type::ARRAY && type != element_type::OBJECT)
                continue;
            if (isContainerKey(field.key))
                collect(field.value, group, depth + 1);
            else
                collect(field.value, fromUtf8(field.key), depth + 1);
        }
    }

    // A blank group name falls back to the no-category name, so whitespace-only groups share one
    // group with ungrouped items.
    const PlaylistEntries::GroupTexts &groupTexts(const QString &groupText)
    {
        QStringView name = trimmed(groupText);
        if (name.isEmpty())
            name = m_noCategory;
        return m_maker.group(name);
    }

    void itemFromObject(const Lookup &lookup, const PlaylistEntries::Address &address, const std::optional<QString> &inheritedGroup)
    {
        // The number is taken before the name, so a nameless item is called "Elemento " followed
        // by that number. The group is the object's own, else the inherited one, else the
        // no-category name.
        const qsizetype number = m_maker.next();
        const QString name = lookup.firstString(nameKeys).value_or(QStringLiteral("Elemento ") + QString::number(number));
        const QString group = lookup.firstString(groupKeys).value_or(inheritedGroup.value_or(m_noCategory));

        std::optional<MediaKind> kind;
        // A kind word that kindFromWord does not know leaves kind empty, and the address path,
        // group and name decide instead.
        if (const std::optional<QString> kindWord = lookup.firstString(kindKeys))
            kind = kindFromWord(*kindWord);
        if (!kind)
            kind = PlaylistParser::classifyPath(address.path, QStringView(group), name);

        MediaItem item = m_maker.item(*kind, name, address, groupTexts(group));
        // The logo goes through the maker's URL reading. Optional fields stay unset when no key in
        // their table gives a usable value.
        if (const std::optional<QString> logo = lookup.firstString(logoKeys))
            item.logo = m_maker.addresses.url(*logo);
        item.epgChannelID = lookup.firstString(epgIDKeys);
        item.number = lookup.firstInt(numberKeys);
        item.rating = lookup.firstDouble(ratingKeys);
        item.details = MediaDetails {
            .plot = lookup.firstString(plotKeys), .year = lookup.firstString(yearKeys), .genre = lookup.firstString(genreKeys)
        };
        m_items.append(std::move(item));
    }

    void itemFromNamedAddress(const QString &key, const PlaylistEntries::Address &address, const std::optional<QString> &inheritedGroup)
    {
        // next() is called only to keep numbering in step with the other items. The classifier
        // gets no group when none was inherited, while the stored item still falls into the
        // no-category group.
        m_maker.next();
        const std::optional<QStringView> group = inheritedGroup ? std::optional<QStringView>(*inheritedGroup) : std::nullopt;
        const MediaKind kind = PlaylistParser::classifyPath(address.path, group, key);
        m_items.append(m_maker.item(kind, key, address, groupTexts(inheritedGroup.value_or(m_noCategory))));
    }

    QList<MediaItem> &m_items;
    PlaylistEntries::Maker m_maker;
    const QString m_noCategory = PlaylistParser::noCategoryName();
    qsizetype m_rejected = 0;
};

} // namespace

namespace JSONPlaylistParser {

PlaylistParseResult parse(QStringView text, PlaylistReadStats *stats)
{
    PlaylistParseResult result;
    // The byte order mark is removed before the UTF-8 conversion. A document whose root is a
    // number, string or other scalar gets the same warning as one that fails to parse.
    const QByteArray utf8 = withoutByteOrderMark(text).toUtf8();
    simdjson::dom::parser parser;
    element root;
    if (parser.parse(utf8.constData(), size_t(utf8.size()), true).get(root) != simdjson::SUCCESS
        || (root.type() != element_type::ARRAY && root.type() != element_type::OBJECT)) {
        result.warnings.append(L("El archivo no es JSON válido."));
        return result;
    }

    Walker walker(result.items);
    walker.collect(root, std::nullopt, 1);
    // The rejected count covers only objects whose URL key held an address the maker refused.
    if (stats)
        stats->rejected = walker.rejected();
    if (result.items.isEmpty())
        result.warnings.append(L("El JSON se leyó pero no se encontró ningún campo con una dirección de stream."));
    return result;
}

} // namespace JSONPlaylistParser
