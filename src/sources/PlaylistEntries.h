#pragma once

#include "model/MediaItem.h"
#include "model/MediaKind.h"
#include "model/TextArena.h"
#include "model/TextPool.h"
#include "sources/PlaylistParser.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Building blocks the three list readers share: an address together with its decoded path,
// and a maker that numbers entries and shares the texts that repeat across a list (group
// names, category identifiers, extensions) instead of building them once per entry.
namespace PlaylistEntries {

// The path of an address read from UTF-8, as the kind rules and the extension read it.
struct AddressPath
{
    // Percent-decoded; its storage is reused from one address to the next. Left empty when `bytewise`.
    QString text;
    // The same path as it stands in the list's bytes, when it is those bytes unchanged.
    std::optional<std::string_view> verbatim;
    // Set by a reader that reads paths from their bytes where it can: a path that the kind rules may read
    // byte by byte (see PlaylistParser::pathFacts) is then not widened to UTF-16 at all.
    bool bytesWillDo = false;
    // Whether this path was left as `verbatim` alone.
    bool bytewise = false;
};

// Where the server part ("scheme://authority") and the path of an address in UTF-8 end; npos when it
// has no "://" after its first colon. With them, what the path holds that its decoding has to look at.
struct OriginSplit
{
    size_t originEnd = std::string_view::npos;
    size_t pathEnd = std::string_view::npos;
    bool pathHasPercent = true;
    bool pathHasKelvinSign = true;
};

struct Address
{
    AddressText text;
    // Percent-decoded, as the kind rules read it.
    QString path;
};

// Reads the addresses of one list. Parsing an address's scheme and host is most of the cost of
// reading it, and a list holds thousands of addresses on a handful of servers: the reader keeps
// each server's part once and only parses what follows it.
class AddressReader
{
public:
    // `PlaylistParser::makeURL`, as the text Qt writes for the address.
    std::optional<AddressText> url(QStringView text);
    // The same, also handing back the path of the address it made.
    std::optional<Address> address(QStringView text);
    // The same two from the (valid) UTF-8 text of a list; the address's path is written into `path`.
    std::optional<AddressText> urlUtf8(std::string_view text);
    std::optional<AddressText> addressUtf8(std::string_view text, AddressPath &path);

    // Where the addresses read from UTF-8 keep their texts; each its own block when none is given.
    void keepTextsIn(TextArena *arena) { m_arena = arena; }

private:
    struct ViewHash
    {
        size_t operator()(QStringView view) const noexcept { return qHash(view); }
    };
    // Beyond this many servers a list is not one that repeats them.
    static constexpr size_t maxOrigins = 1024;

    std::optional<AddressText> read(QStringView address, QString *encodedText);
    std::optional<QUrl> fromKnownOrigin(QStringView address);
    std::optional<AddressText> readUtf8(std::string_view address, OriginSplit *where);
    bool isWrittenOrigin(std::string_view origin);

    // Keys point into these texts' characters, which stay where they are when the list grows. Nothing
    // is allocated before the first entry: a reader is made for every list, however short.
    std::vector<QString> m_originTexts;
    // Servers ("scheme://host:port") known to be written as Qt writes them, newest first.
    static constexpr size_t maxWrittenOrigins = 8;
    std::vector<std::string> m_writtenOrigins;
    std::unordered_map<QStringView, QUrl, ViewHash> m_origins;
    TextArena *m_arena = nullptr;
};

// One-off forms of the reader's two operations.
std::optional<QUrl> makeURL(QStringView text);
std::optional<Address> parseAddress(QStringView text);

struct GroupTexts
{
    QString groupTitle;
    QString categoryID;
    // What the kind rules find in the group's title.
    PlaylistParser::KindWords words;
    // The blocks handed to the group's entries, one per extension their addresses name (or none): a
    // group's entries name a handful. The maker's own bookkeeping, hence writable through a constant group.
    mutable std::vector<SharedRecordSource<MediaGroup>> blocks;
};

class Maker
{
public:
    Maker() { addresses.keepTextsIn(&texts); }
    Maker(const Maker &) = delete;
    Maker &operator=(const Maker &) = delete;

    // The list's names, identifiers and addresses, kept side by side.
    TextArena texts;
    AddressReader addresses;

    // The next entry number (1 for the first entry accepted).
    qsizetype next() { return ++m_counter; }
    qsizetype counter() const { return m_counter; }

    // The group name (already trimmed and defaulted by the caller) with its category identifier.
    const GroupTexts &group(QStringView groupName);
    // The same for a group name in UTF-8 bytes that outlive the maker.
    const GroupTexts &groupUtf8(std::string_view groupName);
    // The extension text, shared between entries that use the same one.
    QString extension(QStringView extension);
    // The same for an extension in UTF-8 bytes that outlive the maker, valid until the next call.
    const QString &extensionUtf8(std::string_view extension);

    // An entry numbered by the current counter, with its kind, name, address, extension and group.
    MediaItem item(MediaKind kind, const QString &name, const Address &address, const GroupTexts &group);
    // The same, written into an entry that stands where it will stay.
    void fill(MediaItem &item, MediaKind kind, PackedText name, AddressText address, const AddressPath &path, const GroupTexts &group);

private:
    // The group's block for entries with this extension (none when null), made on first use.
    static SharedMediaGroup sharedGroup(const GroupTexts &group, const QString &extension);

    struct ViewHash
    {
        size_t operator()(QStringView view) const noexcept { return qHash(view); }
    };

    qsizetype m_counter = 0;
    // Keys point into the group titles stored in m_groupTexts, whose elements never move.
    std::vector<std::unique_ptr<GroupTexts>> m_groupTexts;
    std::unordered_map<QStringView, const GroupTexts *, ViewHash> m_groups;
    const GroupTexts *m_lastGroup = nullptr;
    QStringView m_lastGroupKey;
    // The same for groups read from UTF-8, in one flat table looked up once per entry; keys point into the
    // list's bytes.
    struct Utf8Group
    {
        size_t hash = 0;
        std::string_view key;
        const GroupTexts *texts = nullptr;
    };
    std::vector<Utf8Group> m_utf8Groups;
    size_t m_utf8GroupCount = 0;
    const GroupTexts *m_lastUtf8Group = nullptr;
    std::string_view m_lastUtf8GroupKey;
    const GroupTexts &addUtf8Group(size_t hash, std::string_view groupName);
    TextPool m_texts;
    // The extensions met last, looked at before the pool: a list uses a handful.
    struct RecentExtension
    {
        std::string_view bytes;
        QString text;
    };
    std::array<RecentExtension, 4> m_recentExtensions;
    size_t m_nextRecentExtension = 0;
    std::vector<std::unique_ptr<QString>> m_extensions;
    std::unordered_map<QStringView, const QString *, ViewHash> m_extensionIndex;
};

} // namespace PlaylistEntries
