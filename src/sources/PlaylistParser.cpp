#include "sources/PlaylistParser.h"

#include "foundation/Localized.h"
#include "foundation/Redaction.h"
#include "sources/Enigma2Parser.h"
#include "sources/JSONPlaylistParser.h"
#include "sources/M3UParser.h"
#include "sources/PlaylistEntries.h"
#include "sources/PlaylistText.h"
#include "sources/PlaylistTextUtf8.h"

#include <QCollator>
#include <QHash>
#include <QStringDecoder>
#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace PlaylistText;

namespace {

PlaylistParseResult runReader(PlaylistFormat format, QStringView text, PlaylistReadStats *stats)
{
    switch (format) {
    case PlaylistFormat::json:
        return JSONPlaylistParser::parse(text, stats);
    case PlaylistFormat::enigma2:
        return Enigma2Parser::parse(text, stats);
    case PlaylistFormat::automatic:
    case PlaylistFormat::m3u:
        break;
    }
    return M3UParser::parse(text, stats);
}

// A list's text, given as UTF-16 or as bytes that are read as UTF-8 when they are valid UTF-8 and as
// Latin-1 otherwise. The M3U reader reads the UTF-8 as it is, and checks it in the same pass; the other
// readers and the format checks get UTF-16, decoded once and only when one of them asks, and have the
// bytes checked first.
class ListText
{
public:
    explicit ListText(QStringView text)
        : m_text(text)
    {
    }
    explicit ListText(QByteArrayView bytes)
        : m_utf8(bytes)
        , m_isUtf8(true)
    {
    }

    // At most the first `units` UTF-16 units of the text.
    QStringView head(qsizetype units)
    {
        if (m_isUtf8 && !m_checked)
            check();
        if (!m_isUtf8 || m_decoded)
            return whole().first(std::min(whole().size(), units));
        return uncheckedHead(units);
    }

    // The format the text's beginning shows.
    PlaylistFormat detectedFormat()
    {
        constexpr qsizetype units = 4096;
        // When the beginning shows the same read either way, the bytes are left for the reader to check.
        if (m_isUtf8 && !m_checked) {
            const PlaylistFormat asUtf8 = PlaylistParser::detectFormat(uncheckedHead(units));
            if (asUtf8 == PlaylistParser::detectFormat(QString::fromLatin1(m_utf8.first(std::min(m_utf8.size(), units)))))
                return asUtf8;
            check();
        }
        return PlaylistParser::detectFormat(head(units));
    }

    PlaylistParseResult read(PlaylistFormat format, PlaylistReadStats *stats)
    {
        if (m_isUtf8 && (format == PlaylistFormat::m3u || format == PlaylistFormat::automatic)) {
            if (m_checked)
                return M3UParser::parseUtf8(m_utf8, stats);
            if (std::optional<PlaylistParseResult> result = M3UParser::parseCheckedUtf8(m_utf8, stats)) {
                m_checked = true;
                return std::move(*result);
            }
            readAsLatin1();
        }
        return runReader(format, whole(), stats);
    }

private:
    static QString decoded(QByteArrayView utf8)
    {
        // As a list download decodes it: a byte-order mark stays in the text as U+FEFF.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder(utf8);
    }

    // The first `units` UTF-16 units of the bytes read as UTF-8.
    QStringView uncheckedHead(qsizetype units)
    {
        // Every UTF-8 byte gives at least a third of a UTF-16 unit, so three bytes a unit (and a few
        // for a sequence cut at the end of the slice) are enough.
        if (m_head.size() < units)
            m_head = decoded(m_utf8.first(std::min(m_utf8.size(), units * 3 + 4)));
        return QStringView(m_head).first(std::min(m_head.size(), units));
    }

    void check()
    {
        m_checked = true;
        if (!PlaylistTextUtf8::isValid(m_utf8))
            readAsLatin1();
    }

    void readAsLatin1()
    {
        m_checked = true;
        m_isUtf8 = false;
        m_head.clear();
        m_wholeText = QString::fromLatin1(m_utf8);
        m_text = m_wholeText;
    }

    QStringView whole()
    {
        if (m_isUtf8 && !m_checked)
            check();
        if (!m_isUtf8)
            return m_text;
        if (!m_decoded) {
            m_wholeText = decoded(m_utf8);
            m_decoded = true;
        }
        return m_wholeText;
    }

    QStringView m_text;
    QByteArrayView m_utf8;
    bool m_isUtf8 = false;
    // Whether bytes read as UTF-8 are known to be valid UTF-8.
    bool m_checked = false;
    bool m_decoded = false;
    QString m_head;
    QString m_wholeText;
};

PlaylistParseResult readList(ListText &text, PlaylistFormat format, PlaylistReadStats *stats)
{
    const PlaylistFormat first = format == PlaylistFormat::automatic ? text.detectedFormat() : format;
    PlaylistReadStats firstStats;
    PlaylistParseResult result = text.read(first, &firstStats);
    result.detectedFormat = first;
    if (!result.items.isEmpty()) {
        if (stats)
            *stats = firstStats;
        return result;
    }
    for (const PlaylistFormat other : {PlaylistFormat::m3u, PlaylistFormat::json, PlaylistFormat::enigma2}) {
        if (other == first)
            continue;
        PlaylistReadStats otherStats;
        PlaylistParseResult fallback = text.read(other, &otherStats);
        if (fallback.items.isEmpty())
            continue;
        fallback.detectedFormat = other;
        fallback.warnings.append(L("El contenido no coincidía con") + u' ' + PlaylistParser::formatName(first) + QStringLiteral("; ")
                                 + L("se leyó como") + u' ' + PlaylistParser::formatName(other) + u'.');
        if (stats)
            *stats = otherStats;
        return fallback;
    }
    if (stats)
        *stats = firstStats;
    // An error or login page served as if it were the list says more than "no channel found".
    if (PlaylistParser::looksLikeWebPage(text.head(1024)))
        result.warnings.prepend(L("La dirección devolvió una página web, no una lista."));
    return result;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

template<size_t N>
bool isOneOf(QStringView extension, const std::array<QLatin1StringView, N> &list)
{
    return std::any_of(list.begin(), list.end(), [extension](QLatin1StringView member) { return equalsCaseless(extension, member); });
}

// The words of an entry's group and name that the kind rules look for.
struct WordHits
{
    bool radio = false;
    bool pipeFM = false;
    bool fm = false;
    bool am = false;
    bool seriesWord = false;
    bool movieWord = false;

    quint8 bits() const
    {
        return quint8(radio) | quint8(pipeFM) << 1 | quint8(fm) << 2 | quint8(am) << 3 | quint8(seriesWord) << 4 | quint8(movieWord) << 5;
    }

    static WordHits fromBits(quint8 bits)
    {
        WordHits hits;
        hits.radio = bits & 1;
        hits.pipeFM = bits & 2;
        hits.fm = bits & 4;
        hits.am = bits & 8;
        hits.seriesWord = bits & 16;
        hits.movieWord = bits & 32;
        return hits;
    }

    WordHits &operator|=(const WordHits &other)
    {
        radio |= other.radio;
        pipeFM |= other.pipeFM;
        fm |= other.fm;
        am |= other.am;
        seriesWord |= other.seriesWord;
        movieWord |= other.movieWord;
        return *this;
    }
};

// `needle` is lower-case; the text is compared as if lower-cased.
bool matchesAt(QStringView text, qsizetype at, std::u16string_view needle)
{
    if (text.size() - at < qsizetype(needle.size()))
        return false;
    for (size_t k = 0; k < needle.size(); ++k) {
        if (folded(text[at + qsizetype(k)].unicode()) != needle[k])
            return false;
    }
    return true;
}

// A two-letter word standing alone, as the regular expression \bxx\b finds it.
bool isSeparateWordAt(QStringView text, qsizetype at, std::u16string_view word)
{
    if (!matchesAt(text, at, word))
        return false;
    const qsizetype after = at + qsizetype(word.size());
    const bool boundaryBefore = at == 0 || !isWordCharacter(codePointBefore(text, at));
    const bool boundaryAfter = after == text.size() || !isWordCharacter(codePointAt(text, after));
    return boundaryBefore && boundaryAfter;
}

constexpr unsigned pair(char first, char second)
{
    return (unsigned(uchar(first)) << 8) | uchar(second);
}

// The pairs of characters, lower-cased, that the words the rules look for begin with.
constexpr std::array<unsigned, 12> wordBeginnings = {pair('r', 'a'), pair('|', 'f'), pair('f', 'm'), pair('a', 'm'), pair('a', 'n'), pair('s', 'e'),
                                                     pair('n', 'o'), pair('v', 'o'), pair('m', 'o'), pair('p', 'e'), pair('c', 'i'), pair('e', 's')};

// The words of the rules that begin at `at`, whose first two characters, lower-cased, make `beginning`.
void findWordAt(QStringView text, qsizetype at, unsigned beginning, WordHits &hits)
{
    switch (beginning) {
    case pair('r', 'a'):
        hits.radio |= matchesAt(text, at, u"radio");
        break;
    case pair('|', 'f'):
        hits.pipeFM |= matchesAt(text, at, u"|fm|");
        break;
    case pair('f', 'm'):
        hits.fm |= isSeparateWordAt(text, at, u"fm");
        break;
    case pair('a', 'm'):
        hits.am |= isSeparateWordAt(text, at, u"am");
        break;
    case pair('a', 'n'):
        hits.seriesWord |= matchesAt(text, at, u"anime");
        break;
    case pair('s', 'e'):
        hits.seriesWord |= matchesAt(text, at, u"serie");
        break;
    case pair('n', 'o'):
        hits.seriesWord |= matchesAt(text, at, u"novela");
        break;
    case pair('v', 'o'):
        hits.movieWord |= matchesAt(text, at, u"vod");
        break;
    case pair('m', 'o'):
        hits.movieWord |= matchesAt(text, at, u"movie");
        break;
    case pair('p', 'e'):
        hits.movieWord |= matchesAt(text, at, u"pelicula") || matchesAt(text, at, u"película");
        break;
    case pair('c', 'i'):
        hits.movieWord |= matchesAt(text, at, u"cine");
        break;
    case pair('e', 's'):
        hits.movieWord |= matchesAt(text, at, u"estreno");
        break;
    default:
        break;
    }
}

// The same for any position, its characters lower-cased here.
inline void findWordAt(QStringView text, qsizetype at, WordHits &hits)
{
    const char16_t first = folded(text[at].unicode());
    const char16_t second = folded(text[at + 1].unicode());
    if (first < 0x80 && second < 0x80)
        findWordAt(text, at, pair(char(first), char(second)), hits);
}

// One pass over the text. Every word the rules look for begins with two ASCII characters, so a
// position is only compared further when its first two characters (lower-cased) begin one.
WordHits scanWords(QStringView text)
{
    WordHits hits;
    const qsizetype last = text.size() - 1;
    qsizetype at = 0;
#if defined(__SSE2__)
    // Eight positions at a time: their pairs, lower-cased, are compared with every beginning at once. A pair
    // with a character beyond ASCII begins no word: the one such character that lower-cases to ASCII, the
    // Kelvin sign, gives a "k", which no beginning holds. The last positions are read as the last eight,
    // those already looked at left out.
    if (last >= 8) {
        const char16_t *const units = text.utf16();
        const auto lowered = [](__m128i units) {
            const __m128i fromA = _mm_sub_epi16(units, _mm_set1_epi16('A'));
            const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(fromA, _mm_set1_epi16(-1)), _mm_cmplt_epi16(fromA, _mm_set1_epi16(26)));
            return _mm_or_si128(units, _mm_and_si128(upper, _mm_set1_epi16(0x20)));
        };
        const auto findAt = [&](qsizetype from, unsigned lanes) {
            const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + from));
            const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + from + 1));
            const __m128i pairs = _mm_or_si128(_mm_slli_epi16(lowered(firsts), 8), lowered(seconds));
            __m128i found = _mm_setzero_si128();
            for (const unsigned beginning : wordBeginnings)
                found = _mm_or_si128(found, _mm_cmpeq_epi16(pairs, _mm_set1_epi16(short(beginning))));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(firsts, seconds), _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(found, ascii))) & lanes;
            if (mask == 0)
                return;
            alignas(16) quint16 beginnings[8];
            _mm_store_si128(reinterpret_cast<__m128i *>(beginnings), pairs);
            for (; mask != 0; mask &= mask - 1) {
                const int lane = __builtin_ctz(mask) / 2;
                findWordAt(text, from + lane, beginnings[lane], hits);
            }
        };
        for (; last - at >= 8; at += 8)
            findAt(at, 0x5555u);
        if (at < last)
            findAt(last - 8, 0x5555u & ~((1u << (2 * (at - (last - 8)))) - 1));
        return hits;
    }
#endif
    for (; at < last; ++at)
        findWordAt(text, at, hits);
    return hits;
}

// The path folders the rules look for ("/radio/", "/series/", "/movie/", "/vod/").
struct PathHits
{
    bool radio = false;
    bool series = false;
    bool movie = false;
};

PathHits scanPath(QStringView path)
{
    PathHits hits;
    // Paths are short: a plain loop finds their slashes sooner than a search per slash.
    const char16_t *const characters = path.utf16();
    const qsizetype size = path.size();
    for (qsizetype slash = 0; slash < size; ++slash) {
        if (characters[slash] != u'/')
            continue;
        switch (slash + 1 < size ? folded(characters[slash + 1]) : 0) {
        case u'r':
            hits.radio |= matchesAt(path, slash, u"/radio/");
            break;
        case u's':
            hits.series |= matchesAt(path, slash, u"/series/");
            break;
        case u'm':
            hits.movie |= matchesAt(path, slash, u"/movie/");
            break;
        case u'v':
            hits.movie |= matchesAt(path, slash, u"/vod/");
            break;
        default:
            break;
        }
    }
    return hits;
}

enum PathFact : quint8 {
    audioFile = 1,
    videoFile = 2,
    radioFolder = 4,
    seriesFolder = 8,
    movieFolder = 16,
};

} // namespace

namespace PlaylistParser {

QString noCategoryName()
{
    return QStringLiteral(u"Sin categoría");
}

QString formatName(PlaylistFormat format)
{
    switch (format) {
    case PlaylistFormat::json:
        return QStringLiteral("JSON");
    case PlaylistFormat::enigma2:
        return QStringLiteral("Enigma2");
    case PlaylistFormat::automatic:
    case PlaylistFormat::m3u:
        break;
    }
    return QStringLiteral("M3U");
}

PlaylistParseResult parse(QStringView text, PlaylistFormat format, PlaylistReadStats *stats)
{
    ListText list(text);
    return readList(list, format, stats);
}

PlaylistParseResult parseBytes(QByteArrayView bytes, PlaylistFormat format, PlaylistReadStats *stats)
{
    ListText list(bytes);
    return readList(list, format, stats);
}

bool looksLikeWebPage(QStringView text)
{
    QStringView head = text.first(std::min<qsizetype>(text.size(), 1024));
    while (!head.isEmpty() && (head.front().isSpace() || head.front() == QChar(0xFEFF)))
        head = head.sliced(1);
    for (const QLatin1StringView start : {QLatin1StringView("<!doctype html"), QLatin1StringView("<html"), QLatin1StringView("<head"),
                                          QLatin1StringView("<body"), QLatin1StringView("<?xml")}) {
        if (head.startsWith(start, Qt::CaseInsensitive))
            return start != QLatin1StringView("<?xml") || head.contains(QLatin1StringView("<html"), Qt::CaseInsensitive);
    }
    return false;
}

PlaylistFormat detectFormat(QStringView text)
{
    QString head = trimmed(text.first(std::min<qsizetype>(text.size(), 4096))).toString();
    head.remove(QChar(0xFEFF));
    if (head.startsWith(QLatin1StringView("#EXTM3U")) || head.contains(QLatin1StringView("#EXTINF")))
        return PlaylistFormat::m3u;
    if (head.contains(QLatin1StringView("#SERVICE ")) || head.startsWith(QLatin1StringView("#NAME ")))
        return PlaylistFormat::enigma2;
    if (head.startsWith(u'{') || head.startsWith(u'['))
        return PlaylistFormat::json;
    return PlaylistFormat::m3u;
}

std::optional<QUrl> makeURL(QStringView text)
{
    return PlaylistEntries::makeURL(text);
}

MediaKind classify(const std::optional<QUrl> &url, const std::optional<QString> &group, const QString &name)
{
    const QString path = url ? url->path(QUrl::FullyDecoded) : QString();
    return classifyPath(path, group ? std::optional<QStringView>(*group) : std::nullopt, name);
}

MediaKind classifyPath(QStringView path, std::optional<QStringView> group, QStringView name)
{
    return classifyPath(path, group ? kindWords(*group) : KindWords(), name);
}

KindWords kindWords(QStringView text)
{
    return KindWords{scanWords(text).bits()};
}

MediaKind classifyPath(QStringView path, KindWords groupWords, QStringView name)
{
    return classifyPath(pathFacts(path), groupWords, name);
}

PathFacts pathFacts(QStringView path)
{
    const QStringView extension = pathExtension(path);
    quint8 found = 0;
    if (!extension.isEmpty()) {
        if (isOneOf(extension, audioExtensions))
            found |= audioFile;
        else if (isOneOf(extension, videoExtensions))
            found |= videoFile;
    }
    const PathHits folders = scanPath(path);
    found |= (folders.radio ? radioFolder : 0) | (folders.series ? seriesFolder : 0) | (folders.movie ? movieFolder : 0);
    return PathFacts{found};
}

PathFacts pathFacts(QLatin1StringView path)
{
    // No byte beyond ASCII lower-cases to an ASCII letter here, so bytes are lower-cased as ASCII alone,
    // and the extension is told by one number.
    const auto *bytes = reinterpret_cast<const uchar *>(path.data());
    const auto lower = [](uchar c) { return (c >= 'A' && c <= 'Z') ? uchar(c + 32) : c; };
    qsizetype end = path.size();
    while (end > 0 && bytes[end - 1] == '/')
        --end;
    qsizetype begin = end;
    qsizetype dot = -1;
    while (begin > 0 && bytes[begin - 1] != '/') {
        --begin;
        if (dot < 0 && bytes[begin] == '.')
            dot = begin;
    }
    quint8 found = 0;
    if (dot > begin && (end - dot - 1 == 3 || end - dot - 1 == 4)) {
        quint32 key = 0;
        for (qsizetype k = dot + 1; k < end; ++k)
            key = key << 8 | lower(bytes[k]);
        static constexpr auto keysOf = [](const auto &extensions) {
            std::array<quint32, std::tuple_size_v<std::decay_t<decltype(extensions)>>> keys{};
            for (size_t i = 0; i < keys.size(); ++i) {
                for (const char c : extensions[i])
                    keys[i] = keys[i] << 8 | uchar(c);
            }
            return keys;
        };
        static constexpr auto audioKeys = keysOf(audioExtensions);
        static constexpr auto videoKeys = keysOf(videoExtensions);
        if (std::find(audioKeys.begin(), audioKeys.end(), key) != audioKeys.end())
            found |= audioFile;
        else if (std::find(videoKeys.begin(), videoKeys.end(), key) != videoKeys.end())
            found |= PathFact::videoFile;
    }
    const qsizetype size = path.size();
    const auto folder = [bytes, size, &lower](qsizetype slash, std::string_view name) {
        if (size - slash < qsizetype(name.size()))
            return false;
        for (size_t k = 0; k < name.size(); ++k) {
            if (lower(bytes[slash + qsizetype(k)]) != uchar(name[k]))
                return false;
        }
        return true;
    };
    const auto atSlash = [&](qsizetype slash) {
        switch (slash + 1 < size ? lower(bytes[slash + 1]) : 0) {
        case 'r':
            found |= folder(slash, "/radio/") ? radioFolder : 0;
            break;
        case 's':
            found |= folder(slash, "/series/") ? seriesFolder : 0;
            break;
        case 'm':
            found |= folder(slash, "/movie/") ? movieFolder : 0;
            break;
        case 'v':
            found |= folder(slash, "/vod/") ? movieFolder : 0;
            break;
        default:
            break;
        }
    };
    qsizetype at = 0;
#if defined(__SSE2__)
    // The slashes sixteen bytes at a time.
    for (; size - at >= 16; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
        for (unsigned slashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('/')))); slashes != 0; slashes &= slashes - 1)
            atSlash(at + __builtin_ctz(slashes));
    }
#endif
    for (; at < size; ++at) {
        if (bytes[at] == '/')
            atSlash(at);
    }
    return PathFacts{found};
}

MediaKind classifyPath(PathFacts path, KindWords groupWords, QStringView name)
{
    if (path.found & (audioFile | radioFolder))
        return MediaKind::radio;

    WordHits words = scanWords(name);
    words |= WordHits::fromBits(groupWords.found);
    if (words.radio || words.pipeFM)
        return MediaKind::radio;
    // "I Am Legend.mkv" is a film: the short radio words only count for addresses that are not
    // video files.
    const bool videoFile = path.found & PathFact::videoFile;
    if (!videoFile && (words.fm || words.am))
        return MediaKind::radio;

    if (path.found & seriesFolder)
        return MediaKind::series;
    if (path.found & movieFolder)
        return MediaKind::movie;
    if (videoFile)
        return looksLikeEpisode(name) ? MediaKind::series : MediaKind::movie;
    if (words.seriesWord)
        return MediaKind::series;
    if (words.movieWord)
        return MediaKind::movie;
    return MediaKind::live;
}

bool looksLikeEpisode(QStringView name)
{
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = folded(name[i].unicode());
        if (c == u's') {
            // s[0-9]{1,2} ?e[0-9]
            qsizetype j = i + 1;
            while (j < size && isAsciiDigit(name[j]))
                ++j;
            const qsizetype digits = j - i - 1;
            if (digits < 1 || digits > 2)
                continue;
            if (j < size && name[j] == u' ')
                ++j;
            if (j + 1 < size && folded(name[j].unicode()) == u'e' && isAsciiDigit(name[j + 1]))
                return true;
        } else if (c == u'x') {
            // [0-9]{1,2}x[0-9]{1,3}
            if (i > 0 && i + 1 < size && isAsciiDigit(name[i - 1]) && isAsciiDigit(name[i + 1]))
                return true;
        }
    }
    return containsCaseless(name, QLatin1StringView("temporada")) && containsCaseless(name, QLatin1StringView("cap"));
}

QList<MediaCategory> categories(const QList<MediaItem> &items, MediaKind kind)
{
    const QString fallbackID = categoryID(noCategoryName());
    QList<MediaCategory> found;
    QHash<QString, qsizetype> seen;
    for (const MediaItem &item : items) {
        if (item.kind != kind)
            continue;
        const QString &key = item.group->categoryID ? *item.group->categoryID : fallbackID;
        if (seen.contains(key))
            continue;
        seen.insert(key, found.size());
        found.append(MediaCategory { key, item.group->groupTitle ? L(*item.group->groupTitle) : L(noCategoryName()), kind });
    }

    // The C locale compares code points and ignores the numeric mode; a list shown to a person is
    // sorted with a real language's rules, the program's own when the system names none.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(found.size());
    for (const MediaCategory &category : found)
        keys.push_back(collator.sortKey(category.name));
    std::vector<qsizetype> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });

    QList<MediaCategory> sorted;
    sorted.reserve(found.size());
    for (const qsizetype index : order)
        sorted.append(std::move(found[index]));
    return sorted;
}

std::optional<XtreamListAccount> xtreamCredentials(QStringView text)
{
    QUrl url(trimmed(text).toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded).toLower();
    if (!path.contains(QLatin1StringView("get.php")) && !path.contains(QLatin1StringView("playlist.php"))
        && !path.contains(QLatin1StringView("player_api.php")))
        return std::nullopt;

    std::optional<QString> username;
    std::optional<QString> password;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString loweredName = name.toLower();
        if (!username && loweredName == QLatin1StringView("username"))
            username = value;
        else if (!password && loweredName == QLatin1StringView("password"))
            password = value;
    }
    if (!username || !password || username->isEmpty() || password->isEmpty())
        return std::nullopt;

    url.setPath(QString());
    url.setQuery(QString());
    url.setFragment(QString());
    const QString server = url.toString(QUrl::FullyEncoded);
    if (server.isEmpty())
        return std::nullopt;

    Redaction::registerSecret(*username);
    Redaction::registerSecret(*password);
    return XtreamListAccount{server, *username, *password};
}

} // namespace PlaylistParser
