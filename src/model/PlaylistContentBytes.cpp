/*
 * Writes a PlaylistContent as indented JSON text with sorted keys, and reads such text back with
 * simdjson's On-Demand parser without building Qt JSON values. Writer tracks the nesting level and
 * whether each open container already has a member, and the write overloads emit each category and
 * entry field by field in key order. readPadded walks the top object and hands the two list maps
 * to readLists and each entry to a read overload. That overload puts repeated texts in the
 * ReadContext's pool, other texts in its arena, and group fields into a shared group pool.
 * readFile maps the file with the parser's padding behind it and hands pages back as the reading
 * passes them, falling back to a padded copy in memory.
 */
#include "model/PlaylistContentBytes.h"

#include "foundation/JSONStore.h"
#include "model/JsonFields.h"
#include "model/SharedTail.h"
#include "model/TextArena.h"
#include "model/TextPool.h"

#include <QFile>

#include <simdjson.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace od = simdjson::ondemand;

namespace PlaylistContentBytes {

namespace {

// ---- Writing, in the layout of QJsonDocument::Indented: four blanks per level, keys sorted. ----

class Writer
{
public:
    // The caller's size estimate sizes the buffer once, so appending rarely reallocates.
    explicit Writer(qsizetype expectedSize) { m_out.reserve(expectedSize); }

    // Moves the buffer out, leaving the Writer's own buffer empty.
    QByteArray take() { return std::move(m_out); }

    void beginObject()
    {
        m_out += "{\n";
        ++m_level;
        // m_first keeps one flag per open container, true until its first member is written;
        // separate() reads and clears the innermost flag.
        m_first.push_back(true);
    }

    void endObject() { end('}'); }

    void beginArray()
    {
        m_out += "[\n";
        ++m_level;
        m_first.push_back(true);
    }

    void endArray() { end(']'); }

    // Starts an element of the array being written.
    void element()
    {
        separate();
        indent();
    }

    void key(QStringView name)
    {
        separate();
        indent();
        string(name);
        m_out += ": ";
    }

    void key(const char *name)
    {
        // This overload writes the name without escaping, so it is used only with the fixed ASCII
        // field names below.
        separate();
        indent();
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }

    void string(QStringView text)
    {
        m_out += '"';
        const char16_t *cursor = text.utf16();
        const char16_t *const end = cursor + text.size();
        while (cursor != end) {
            const char16_t unit = *cursor++;
            if (unit < 0x80) {
                if (unit >= 0x20 && unit != u'"' && unit != u'\\') {
                    m_out += char(unit);
                    continue;
                }
                m_out += '\\';
                switch (unit) {
                case u'"':
                    m_out += '"';
                    break;
                case u'\\':
                    m_out += '\\';
                    break;
                case 0x08:
                    m_out += 'b';
                    break;
                case 0x0c:
                    m_out += 'f';
                    break;
                case 0x0a:
                    m_out += 'n';
                    break;
                case 0x0d:
                    m_out += 'r';
                    break;
                case 0x09:
                    m_out += 't';
                    break;
                default:
                    m_out += "u00";
                    m_out += hexDigit(unit >> 4);
                    m_out += hexDigit(unit & 0xf);
                }
            } else if (unit < 0x800) {
                m_out += char(0xc0 | (unit >> 6));
                m_out += char(0x80 | (unit & 0x3f));
            } else if (QChar::isHighSurrogate(unit) && cursor != end && QChar::isLowSurrogate(*cursor)) {
                // A valid surrogate pair is one code point above U+FFFF and takes four bytes:
                // U+1F600 gives F0 9F 98 80.
                const char32_t point = QChar::surrogateToUcs4(unit, *cursor++);
                m_out += char(0xf0 | (point >> 18));
                m_out += char(0x80 | ((point >> 12) & 0x3f));
                m_out += char(0x80 | ((point >> 6) & 0x3f));
                m_out += char(0x80 | (point & 0x3f));
            } else if (QChar::isSurrogate(unit)) {
                // A lone surrogate has no UTF-8 form: written as an escape, as Qt's own writer does.
                m_out += "\\u";
                m_out += hexDigit(unit >> 12);
                m_out += hexDigit((unit >> 8) & 0xf);
                m_out += hexDigit((unit >> 4) & 0xf);
                m_out += hexDigit(unit & 0xf);
            } else {
                // The remaining units, U+0800 to U+FFFF outside the surrogate range, take three
                // bytes.
                m_out += char(0xe0 | (unit >> 12));
                m_out += char(0x80 | ((unit >> 6) & 0x3f));
                m_out += char(0x80 | (unit & 0x3f));
            }
        }
        m_out += '"';
    }

    void latin1(QByteArrayView text) // text known to need no escaping
    {
        // Used for kind words and already encoded addresses.
        m_out += '"';
        m_out += text;
        m_out += '"';
    }

    void number(double value)
    {
        // The shortest form that reads back as the same double; NaN and infinity have no JSON form
        // and become 0.
        if (std::isfinite(value))
            m_out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
        else
            m_out += '0';
    }

    void whole(qint64 value) { m_out += QByteArray::number(value); }

private:
    static char hexDigit(unsigned value) { return char(value < 10 ? '0' + value : 'a' + value - 10); }

    void separate()
    {
        // Every member of a container except the first is preceded by ",\n", which ends the member
        // before it.
        if (m_first.back())
            m_first.back() = false;
        else
            m_out += ",\n";
    }

    // Four blanks per level, where the level counts the containers open around the current member.
    void indent() { m_out.append(4 * m_level, ' '); }

    void end(char bracket)
    {
        // An empty container gets no second newline: an empty object that is the value of a
        // top-level key comes out as "{\n    }".
        const bool empty = m_first.back();
        m_first.pop_back();
        --m_level;
        if (!empty)
            m_out += '\n';
        indent();
        m_out += bracket;
    }

    QByteArray m_out;
    int m_level = 0;
    std::vector<bool> m_first;
};

template <typename T> QStringList sortedKeys(const QHash<QString, T> &map)
{
    // QHash order is unspecified, so the keys are sorted and equal contents give equal bytes.
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

void writeAddress(Writer &writer, const char *key, const std::optional<AddressText> &address)
{
    // Absent and empty addresses are both left out, so an empty address does not come back as
    // present on reading.
    if (address && !address->encodedView().isEmpty()) {
        writer.key(key);
        writer.latin1(address->encodedView());
    }
}

void writeText(Writer &writer, const char *key, const std::optional<QString> &text)
{
    if (text) {
        writer.key(key);
        writer.string(*text);
    }
}

void writeText(Writer &writer, const char *key, const OptionalPackedText &text)
{
    if (text) {
        writer.key(key);
        writer.string(text->toString());
    }
}

void writeNumber(Writer &writer, const char *key, const std::optional<double> &value)
{
    // A non-finite value leaves the key out entirely, rather than writing 0 under it.
    if (value && std::isfinite(*value)) {
        writer.key(key);
        writer.number(*value);
    }
}

void write(Writer &writer, const MediaCategory &category)
{
    // Keys in alphabetical order, as the sorted layout requires.
    writer.beginObject();
    writer.key("id");
    writer.string(category.id);
    writer.key("kind");
    writer.latin1(mediaKindRaw(category.kind).toLatin1());
    writer.key("name");
    writer.string(category.name);
    writer.endObject();
}

void write(Writer &writer, const MediaItem &item)
{
    // Keys in alphabetical order; id, kind, name and streamID are always written, and every other
    // key only when its field holds a value. The fields come from the entry itself, its shared
    // group and its details.
    writer.beginObject();
    writeNumber(writer, "addedAt", item.addedAt);
    writeAddress(writer, "backdrop", item.details->backdrop);
    writeText(writer, "cast", item.details->cast);
    writeText(writer, "categoryID", item.group->categoryID);
    writeText(writer, "containerExtension", item.group->containerExtension);
    writeAddress(writer, "directURL", item.directURL);
    writeText(writer, "director", item.details->director);
    writeNumber(writer, "durationSeconds", item.details->durationSeconds);
    writeText(writer, "epgChannelID", item.epgChannelID);
    writeText(writer, "genre", item.details->genre);
    writeText(writer, "groupTitle", item.group->groupTitle);
    writer.key("id");
    writer.string(item.id);
    writer.key("kind");
    writer.latin1(mediaKindRaw(item.kind).toLatin1());
    writeAddress(writer, "logo", item.logo);
    writer.key("name");
    writer.string(item.name.toString());
    if (item.number) {
        writer.key("number");
        writer.whole(*item.number);
    }
    writeText(writer, "plot", item.details->plot);
    writeNumber(writer, "rating", item.rating);
    writer.key("streamID");
    writer.string(item.streamID);
    writeText(writer, "year", item.details->year);
    writer.endObject();
}

template <typename Record> void writeLists(Writer &writer, const QHash<QString, QList<Record>> &lists)
{
    writer.beginObject();
    // The kinds are written in sorted order, and each list keeps its own order.
    for (const QString &kind : sortedKeys(lists)) {
        writer.key(kind);
        writer.beginArray();
        for (const Record &record : lists.value(kind)) {
            writer.element();
            write(writer, record);
        }
        writer.endArray();
    }
    writer.endObject();
}

// ---- Reading with simdjson On-Demand, field by field in any order. ----

// The pages of a file mapped for one read, handed back to the system once the reading has passed them: the file
// stays mapped, and a page read again (a shared text's first bytes) comes back from the file as it was.
class MappedPages
{
public:
    // m_released starts at the page that holds the first byte, so the first release covers the
    // mapping from its start.
    MappedPages(const char *begin, size_t size)
        : m_released(pageStart(begin))
        , m_end(begin + size)
    { }

    // Everything before `reached`, in whole pages.
    void releaseBefore(const char *reached)
    {
        // A position inside the padding is clamped to the file's end, and rounding down keeps the
        // page that holds the end mapped.
        if (reached > m_end)
            reached = m_end;
        const char *const upTo = pageStart(reached);
        // Only whole pages behind the position are released, and none twice: a position inside a
        // page already reached does nothing.
        if (upTo <= m_released)
            return;
        // Frees the memory those pages hold; a later access faults a page in again from the file.
        madvise(const_cast<char *>(m_released), size_t(upTo - m_released), MADV_DONTNEED);
        m_released = upTo;
    }

private:
    static const char *pageStart(const char *at)
    {
        // The page size is asked for once. The mask works because the page size is a power of two:
        // with 4096-byte pages, address 0x12345 rounds down to 0x12000.
        static const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
        return reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(at) & ~(page - 1));
    }

    const char *m_released;
    const char *const m_end;
};

// What one read shares: repeated short texts, and the kind words looked up without converting them.
struct ReadContext
{
    TextPool texts;
    // Names, identifiers and addresses, side by side.
    TextArena arena;
    // One block per group across the file's entries.
    MediaGroupPool groups;
    // The mapped file's pages, when the bytes are a mapped file.
    MappedPages *pages = nullptr;
};

// Entries read between two hand-backs of the pages read: about a megabyte of a catalogue cache.
constexpr size_t entriesPerRelease = 2048;

// A string's UTF-8 text: in place when it holds no escape, otherwise unescaped into the parser's buffer.
// Either way the view lives as long as the document.
bool stringOf(od::value &value, std::string_view &text)
{
    // raw_json_token can include the whitespace after a value, so that is trimmed before the quote
    // check.
    std::string_view token = value.raw_json_token();
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    // The fast path is taken only for a token that starts and ends with a quote and holds no
    // backslash; anything else, including a value that is not a string, goes to get_string, whose
    // error makes the result false.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"' && token.find('\\') == std::string_view::npos) {
        text = token.substr(1, token.size() - 2);
        return true;
    }
    return !value.get_string().get(text);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool readText(od::value &value, QString &out)
{
    std::string_view text;
    if (!stringOf(value, text))
        return false;
    out = fromUtf8(text);
    return true;
}

bool readNumber(od::value &value, double &out)
{
    return !value.get_double().get(out);
}

// A number without a fraction that fits 64 bits, as JsonFields::whole reads it.
bool readWhole(od::value &value, qint64 &out)
{
    od::number number;
    // get_number fails for anything that is not a number, such as a string or a null.
    if (value.get_number().get(number))
        return false;
    switch (number.get_number_type()) {
    // 42 reads as 42 and 42.0 as 42, while 42.5 is refused; integers that need an unsigned or
    // wider type land in the default case and are refused.
    case od::number_type::signed_integer:
        out = number.get_int64();
        return true;
    case od::number_type::floating_point_number: {
        const double real = number.get_double();
        // The bounds are -2^63 inclusive and 2^63 exclusive, exactly the range of qint64, and they
        // are checked before the conversion; the negated comparison also refuses NaN.
        if (!(real >= -9223372036854775808.0 && real < 9223372036854775808.0) || real != std::trunc(real))
            return false;
        out = qint64(real);
        return true;
    }
    default:
        return false;
    }
}

bool readAddress(od::value &value, AddressText &out)
{
    std::string_view text;
    if (!stringOf(value, text))
        return false;
    std::optional<AddressText> address = AddressText::readUtf8(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!address)
        return false;
    out = std::move(*address);
    return true;
}

bool readKind(od::value &value, MediaKind &out)
{
    // The UTF-8 view is compared with the four kind words directly, so no QString is built; any
    // other text fails the field.
    static constexpr std::array<std::pair<std::string_view, MediaKind>, 4> kinds
        = { { { "live", MediaKind::live }, { "radio", MediaKind::radio }, { "movie", MediaKind::movie }, { "series", MediaKind::series } } };
    std::string_view text;
    if (!stringOf(value, text))
        return false;
    for (const auto &[raw, kind] : kinds) {
        if (text == raw)
            return (out = kind), true;
    }
    return false;
}

bool isNull(od::value &value, bool &null)
{
    od::json_type type;
    // type() fails on malformed input, and that fails the read.
    if (value.type().get(type))
        return false;
    null = type == od::json_type::null;
    return true;
}

// Clearing a field that a null in the file leaves without a value.
template <typename T> void clear(std::optional<T> &field)
{
    field.reset();
}

template <typename T, typename Traits> void clear(CompactOptional<T, Traits> &field)
{
    field.reset();
}

// Any field that is not optional returns to its default-constructed value.
template <typename T> void clear(T &field)
{
    field = T {};
}

// Reads a present value into a field: an optional one holds a value afterwards, also an empty text.
template <typename T, typename Reader> bool readInto(od::value &value, std::optional<T> &field, Reader &reader)
{
    // emplace makes the field present before it is read, so even an empty text leaves it holding a
    // value.
    return reader(value, field.emplace());
}

template <typename T, typename Traits, typename Reader>
bool readInto(od::value &value, CompactOptional<T, Traits> &field, Reader &reader)
{
    // The value is read into a temporary and assigned only when reading it succeeded.
    T read {};
    if (!reader(value, read))
        return false;
    field = std::move(read);
    return true;
}

template <typename Reader> bool readInto(od::value &value, OptionalWhole &field, Reader &reader)
{
    qint64 read = 0;
    if (!reader(value, read))
        return false;
    field = read;
    return true;
}

template <typename T, typename Reader> bool readInto(od::value &value, T &field, Reader &reader)
{
    return reader(value, field);
}

// Reads a field that may be null; `reader` fills the value.
template <typename Field, typename Reader> bool readOptional(od::value &value, Field &out, Reader reader)
{
    bool null = false;
    if (!isNull(value, null))
        return false;
    // A null counts as a successful read, so the key still marks its field as seen.
    if (null) {
        clear(out);
        return true;
    }
    return readInto(value, out, reader);
}

// A text many entries repeat (a category, a group, an extension, a year, a genre), shared among them.
template <typename Field> bool readSharedText(od::value &value, Field &out, ReadContext &context)
{
    // The pool gives back one shared QString for equal UTF-8, so many entries with the same
    // category hold a single copy.
    return readOptional(value, out, [&context](od::value &v, QString &text) {
        std::string_view utf8;
        if (!stringOf(v, utf8))
            return false;
        text = context.texts.text(utf8);
        return true;
    });
}

// A text kept in the read's arena.
bool readKeptText(od::value &value, QString &out, ReadContext &context)
{
    std::string_view text;
    if (!stringOf(value, text))
        return false;
    out = context.arena.utf8(text);
    return true;
}

// The same kept as UTF-8.
bool readKeptPackedText(od::value &value, PackedText &out, ReadContext &context)
{
    std::string_view text;
    if (!stringOf(value, text))
        return false;
    out = context.arena.packedUtf8(text);
    return true;
}

// The same for an address, read as `readAddress` reads it.
bool readKeptAddress(od::value &value, AddressText &out, ReadContext &context)
{
    std::string_view text;
    if (!stringOf(value, text))
        return false;
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    // A text already in the stored form goes into the arena byte for byte. Anything else is parsed
    // by readUtf8 and its encoded form is stored, and a text that readUtf8 refuses fails the
    // entry.
    if (AddressText::isWrittenForm(bytes)) {
        out = AddressText{context.arena.bytes(bytes)};
        return true;
    }
    std::optional<AddressText> address = AddressText::readUtf8(bytes);
    if (!address)
        return false;
    out = AddressText{context.arena.packed(address->encoded())};
    return true;
}

// The panel's identifier, which the entry's identifier ends with ("movie-" and the same digits), shares
// that text's block instead of a copy of its own.
bool readStreamID(od::value &value, const QString &id, QString &out, ReadContext &context)
{
    std::string_view text;
    if (!stringOf(value, text))
        return false;
    const qsizetype size = qsizetype(text.size());
    // Example: id "movie-123" and streamID "123" give size 3 and offset 6, the last three units
    // match, and streamID shares the id's block. If streamID comes before id in the entry, id is
    // still empty, the offset is negative and the text is copied into the arena.
    const qsizetype offset = id.size() - size;
    bool sameTail = size > 0 && offset > 0;
    // Only ASCII bytes can match, because a UTF-8 byte above 0x7F is not a whole UTF-16 unit.
    for (qsizetype i = 0; sameTail && i < size; ++i)
        sameTail = uchar(text[size_t(i)]) < 0x80 && id.at(offset + i).unicode() == uchar(text[size_t(i)]);
    out = sameTail ? sharedTail(id, size) : context.arena.utf8(text);
    return true;
}

template <size_t N> int fieldIndex(std::string_view key, const std::array<std::string_view, N> &names)
{
    // A linear search that gives the name's position, or -1 for a key that is not in the list.
    for (size_t i = 0; i < N; ++i) {
        if (key == names[i])
            return int(i);
    }
    return -1;
}

// The same for an entry's keys, told apart by length and first letter before one comparison.
template <size_t N> int itemFieldIndex(std::string_view key, const std::array<std::string_view, N> &names)
{
    // Built once, on first use: the row is the name's length and the column its first letter; -1
    // means no name of that shape, and a value of 0 or more is the only candidate.
    static const std::array<std::array<signed char, 26>, 20> byLengthAndLetter = [&names] {
        std::array<std::array<signed char, 26>, 20> table {};
        for (auto &row : table)
            row.fill(-1);
        for (size_t i = 0; i < N; ++i) {
            signed char &slot = table[names[i].size()][size_t(names[i][0] - 'a')];
            // A second name with the same length and first letter marks the slot -2.
            slot = slot < 0 ? static_cast<signed char>(i) : static_cast<signed char>(-2); // -2: ask the full list
        }
        return table;
    }();
    // Keys of 20 or more characters, empty keys and keys that do not start with a lowercase letter
    // go through the full search. Example: "rating" has length 6 and starts with 'r', which gives
    // candidate 11, and its other five letters are then compared.
    if (key.size() >= byLengthAndLetter.size() || key.empty() || key[0] < 'a' || key[0] > 'z')
        return fieldIndex(key, names);
    const int candidate = byLengthAndLetter[key.size()][size_t(key[0] - 'a')];
    if (candidate == -2)
        return fieldIndex(key, names);
    if (candidate < 0)
        return -1;
    // Same length already: a short loop the compiler keeps inline, where a call to memcmp costs more than the comparison.
    const std::string_view name = names[size_t(candidate)];
    // The loop starts at 1 because the length and the first letter already match.
    for (size_t i = 1; i < name.size(); ++i) {
        if (key[i] != name[i])
            return -1;
    }
    return candidate;
}

// A key as written, read in place; only a key with an escape is unescaped into the parser's buffer.
bool keyOf(od::field &field, std::string_view &key)
{
    // raw() points just past the key's opening quote in the input, and the scan stops at the
    // closing quote or at a backslash. For "name" it stops after four bytes, and the key is a view
    // into the input.
    const char *start = field.key().raw();
    const char *end = start;
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"') {
        key = std::string_view(start, size_t(end - start));
        return true;
    }
    return !field.unescaped_key().get(key);
}

bool read(od::value &value, MediaCategory &category, ReadContext &)
{
    static constexpr std::array<std::string_view, 3> names = { "id", "name", "kind" };
    od::object object;
    if (value.get_object().get(object))
        return false;
    // Bit i is set once names[i] has been read, and all three must appear, in any order; unknown
    // keys are skipped without reading their values.
    unsigned seen = 0;
    for (auto result : object) {
        od::field field;
        std::string_view key;
        if (std::move(result).get(field) || !keyOf(field, key))
            return false;
        od::value &fieldValue = field.value();
        const int index = fieldIndex(key, names);
        bool ok = true;
        switch (index) {
        case 0:
            ok = readText(fieldValue, category.id);
            break;
        case 1:
            ok = readText(fieldValue, category.name);
            break;
        case 2:
            ok = readKind(fieldValue, category.kind);
            break;
        default:
            continue;
        }
        if (!ok)
            return false;
        seen |= 1u << index;
    }
    return seen == 0b111;
}

bool read(od::value &value, MediaItem &item, ReadContext &context)
{
    static constexpr std::array<std::string_view, 20> names
        = { "id", "streamID", "name", "kind", "logo", "categoryID", "groupTitle", "directURL", "containerExtension", "epgChannelID",
              "number", "rating", "plot", "year", "cast", "director", "genre", "durationSeconds", "addedAt", "backdrop" };
    od::object object;
    if (value.get_object().get(object))
        return false;
    unsigned seen = 0;
    // Details and group fields are collected locally and attached after the loop; the group goes
    // through the pool, so entries with equal groups share one block.
    MediaDetails details;
    MediaGroup group;
    const auto keptText = [&context](od::value &v, QString &text) { return readKeptText(v, text, context); };
    const auto keptPackedText = [&context](od::value &v, PackedText &text) { return readKeptPackedText(v, text, context); };
    const auto keptAddress = [&context](od::value &v, AddressText &address) { return readKeptAddress(v, address, context); };
    for (auto result : object) {
        od::field field;
        std::string_view key;
        if (std::move(result).get(field) || !keyOf(field, key))
            return false;
        od::value &v = field.value();
        const int index = itemFieldIndex(key, names);
        bool ok = true;
        switch (index) {
        case 0:
            ok = readKeptText(v, item.id, context);
            break;
        case 1:
            // Uses item.id as far as it has been read; see readStreamID for what happens when
            // streamID comes first.
            ok = readStreamID(v, item.id, item.streamID, context);
            break;
        case 2:
            ok = readKeptPackedText(v, item.name, context);
            break;
        case 3:
            ok = readKind(v, item.kind);
            break;
        case 4:
            ok = readOptional(v, item.logo, keptAddress);
            break;
        case 5:
            ok = readSharedText(v, group.categoryID, context);
            break;
        case 6:
            ok = readSharedText(v, group.groupTitle, context);
            break;
        case 7:
            ok = readOptional(v, item.directURL, keptAddress);
            break;
        case 8:
            ok = readSharedText(v, group.containerExtension, context);
            break;
        case 9:
            ok = readOptional(v, item.epgChannelID, keptPackedText);
            break;
        case 10:
            ok = readOptional(v, item.number, readWhole);
            break;
        case 11:
            ok = readOptional(v, item.rating, readNumber);
            break;
        case 12:
            ok = readOptional(v, details.plot, keptText);
            break;
        case 13:
            ok = readSharedText(v, details.year, context);
            break;
        case 14:
            ok = readOptional(v, details.cast, keptText);
            break;
        case 15:
            ok = readOptional(v, details.director, keptText);
            break;
        case 16:
            ok = readSharedText(v, details.genre, context);
            break;
        case 17:
            ok = readOptional(v, details.durationSeconds, readNumber);
            break;
        case 18:
            ok = readOptional(v, item.addedAt, readNumber);
            break;
        case 19:
            ok = readOptional(v, details.backdrop, keptAddress);
            break;
        default:
            continue;
        }
        if (!ok)
            return false;
        // A repeated key overwrites the earlier value and sets the same bit again.
        seen |= 1u << index;
    }
    item.details = std::move(details);
    item.group = context.groups.shared(std::move(group));
    // Only the low four bits are required, for id, streamID, name and kind; every other field may
    // be missing.
    return (seen & 0b1111) == 0b1111;
}

// Each list is reserved from its count and read in place, entry by entry.
template <typename Record> bool readLists(od::value &value, QHash<QString, QList<Record>> &lists, ReadContext &context)
{
    od::object object;
    if (value.get_object().get(object))
        return false;
    for (auto result : object) {
        od::field field;
        std::string_view key;
        if (std::move(result).get(field) || !keyOf(field, key))
            return false;
        od::array array;
        if (field.value().get_array().get(array))
            return false;
        size_t count = 0;
        // Counting the elements first lets the list be reserved once for the whole array.
        if (array.count_elements().get(count))
            return false;
        QList<Record> &records = lists[fromUtf8(key)];
        // operator[] creates the list the first time a kind appears.
        records.clear(); // a repeated kind: the last list counts
        records.reserve(qsizetype(count));
        size_t entries = 0;
        for (auto element : array) {
            od::value entry;
            if (std::move(element).get(entry))
                return false;
            // On a mapped file, every 2048th entry hands back the pages that lie wholly before
            // that entry's start, so a large file does not stay in memory behind the reading
            // position.
            if (context.pages && ++entries % entriesPerRelease == 0)
                context.pages->releaseBefore(entry.raw_json_token().data());
            // Each record is built in place at the end of the list, and one failed entry fails the
            // whole read.
            if (!read(entry, records.emplace_back(), context))
                return false;
        }
    }
    return true;
}

bool readCounts(od::value &value, QHash<QString, qint64> &counts)
{
    od::object object;
    if (value.get_object().get(object))
        return false;
    for (auto result : object) {
        od::field field;
        std::string_view key;
        qint64 count = 0;
        // Each count must be a whole number as readWhole reads it, otherwise the whole read fails.
        if (std::move(result).get(field) || !keyOf(field, key) || !readWhole(field.value(), count))
            return false;
        counts.insert(fromUtf8(key), count);
    }
    return true;
}

std::optional<PlaylistContent> readPadded(const simdjson::padded_string_view &padded, MappedPages *pages = nullptr)
{
    // A parser and a document for each read; the views that stringOf and keyOf hand out point into
    // the input or into the parser's buffer.
    od::parser parser;
    od::document document;
    if (parser.iterate(padded).get(document))
        return std::nullopt;
    od::object top;
    if (document.get_object().get(top))
        return std::nullopt;

    PlaylistContent content;
    ReadContext context;
    context.pages = pages;
    unsigned seen = 0;
    for (auto result : top) {
        od::field field;
        std::string_view key;
        if (std::move(result).get(field) || !keyOf(field, key))
            return std::nullopt;
        od::value &value = field.value();
        bool ok = true;
        // A repeated top-level key clears what an earlier occurrence read, so the last occurrence
        // counts.
        if (key == "categoriesByKind") {
            content.categoriesByKind.clear();
            ok = readLists(value, content.categoriesByKind, context);
            seen |= 1;
        } else if (key == "itemsByKind") {
            content.itemsByKind.clear();
            ok = readLists(value, content.itemsByKind, context);
            seen |= 2;
        } else if (key == "categoryCounts") {
            content.categoryCounts.clear();
            ok = readCounts(value, content.categoryCounts);
            seen |= 4;
        } else if (key == "updatedAt") {
            QString text;
            ok = readText(value, text);
            // The text must parse with JSONStore::dateFromText, the counterpart of the dateText
            // that write uses.
            const std::optional<QDateTime> date = ok ? JSONStore::dateFromText(text) : std::nullopt;
            ok = date.has_value();
            if (date)
                content.updatedAt = *date;
            // Any other top-level key is skipped.
            seen |= 8;
        }
        if (!ok)
            return std::nullopt;
    }
    // All four keys must be present, the same rule that PlaylistContent::fromJson applies.
    if (seen != 0b1111)
        return std::nullopt;
    // Anything after the object (a second value, stray text) makes the file as unreadable as for Qt's parser.
    const char *trailing = nullptr;
    // current_location succeeds only while unread input remains, so success here means something
    // follows the object.
    if (!document.current_location().get(trailing))
        return std::nullopt;
    return content;
}

} // namespace

QByteArray write(const PlaylistContent &content)
{
    qsizetype itemCount = 0;
    for (const QList<MediaItem> &items : content.itemsByKind)
        itemCount += items.size();
    // About 640 bytes per entry plus 4096 for the rest: 1,000 entries reserve 644,096 bytes.
    Writer writer(itemCount * 640 + 4096);
    writer.beginObject();
    // The four top-level keys are written in sorted order, like every other object.
    writer.key("categoriesByKind");
    writeLists(writer, content.categoriesByKind);
    writer.key("categoryCounts");
    writer.beginObject();
    for (const QString &key : sortedKeys(content.categoryCounts)) {
        writer.key(key);
        writer.whole(content.categoryCounts.value(key));
    }
    writer.endObject();
    writer.key("itemsByKind");
    writeLists(writer, content.itemsByKind);
    writer.key("updatedAt");
    writer.string(JSONStore::dateText(content.updatedAt));
    writer.endObject();
    QByteArray bytes = writer.take();
    // The text ends with a newline after the closing brace.
    bytes += '\n';
    return bytes;
}

qsizetype paddingSize()
{
    // The spare capacity a caller reserves behind its bytes so that read can parse them without a
    // copy.
    return qsizetype(simdjson::SIMDJSON_PADDING);
}

std::optional<PlaylistContent> read(const QByteArray &bytes)
{
    // A caller that reserved the parser's padding after the bytes spares a copy of the whole file.
    std::optional<simdjson::padded_string> copy;
    // simdjson needs SIMDJSON_PADDING readable bytes after the input. When the spare capacity is
    // smaller, the whole input is copied into a padded_string; otherwise the buffer's own capacity
    // is used as the padding.
    if (bytes.capacity() - bytes.size() < qsizetype(simdjson::SIMDJSON_PADDING))
        copy.emplace(bytes.constData(), size_t(bytes.size()));
    return readPadded(copy ? simdjson::padded_string_view(*copy)
                           : simdjson::padded_string_view(bytes.constData(), size_t(bytes.size()), size_t(bytes.capacity())));
}

std::optional<PlaylistContent> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const size_t padding = simdjson::SIMDJSON_PADDING;
    // Empty files and files without a handle skip mapping and go to the in-memory path below.
    if (size > 0 && file.handle() >= 0) {
        // Room for the bytes and the parser's padding, then the file mapped over its start: the padding reads as
        // zeros. Cache files are replaced whole, never rewritten in place, so the mapped bytes stay as they are.
        const size_t length = size_t(size) + padding;
        // An anonymous region of file size plus padding is reserved first; mapping the file over
        // its start with MAP_FIXED leaves the tail as zero pages, which gives simdjson its padding
        // without a copy.
        void *region = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region != MAP_FAILED) {
            // MAP_POPULATE loads the file's pages up front, and MappedPages hands them back as the
            // parsing passes them.
            const bool mapped = mmap(region, size_t(size), PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, file.handle(), 0) != MAP_FAILED;
            std::optional<PlaylistContent> content;
            if (mapped) {
                MappedPages pages(static_cast<const char *>(region), size_t(size));
                content = readPadded(simdjson::padded_string_view(static_cast<const char *>(region), size_t(size), length), &pages);
            }
            // The whole region is unmapped in one call, whether or not the parsing succeeded.
            munmap(region, length);
            // Only a failed file mapping falls through to reading into memory; a mapped file that
            // fails to parse returns nothing without a second attempt.
            if (mapped)
                return content;
        }
    }
    // Where the file cannot be mapped, it is read into memory with room for the padding.
    QByteArray bytes;
    // Reserving the padding as well gives read the spare capacity it checks for, so these bytes
    // are parsed in place.
    bytes.reserve(size + qsizetype(padding));
    bytes.resize(size);
    // A short read, or more data than the reported size, fails the read.
    if (file.read(bytes.data(), size) != size || !file.atEnd())
        return std::nullopt;
    return read(bytes);
}

} // namespace PlaylistContentBytes
