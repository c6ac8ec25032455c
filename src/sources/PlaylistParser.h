#pragma once

#include "model/MediaCategory.h"
#include "model/MediaItem.h"
#include "model/MediaKind.h"
#include "model/Playlist.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <array>
#include <optional>

// What a list reader returns.
struct PlaylistParseResult
{
    // In the order they stand in the text.
    QList<MediaItem> items;
    // The format whose reader produced this result; never `automatic` once `parse` returns.
    PlaylistFormat detectedFormat = PlaylistFormat::automatic;
    // Messages for the user, in the order added.
    QStringList warnings;

    bool operator==(const PlaylistParseResult &) const = default;
};

// How a reader treated the lines or records it could not use. Kept apart from the result so that
// the benchmark and the checks over real lists can count what was dropped.
struct PlaylistReadStats
{
    // M3U: address lines without a usable address. Enigma2: "#SERVICE" lines without one.
    // JSON: objects and named values whose address did not parse.
    qsizetype rejected = 0;
};

// A panel account found inside a list address ("…/get.php?username=…&password=…").
struct XtreamListAccount
{
    QString server;
    QString username;
    QString password;

    bool operator==(const XtreamListAccount &) const = default;
};

// The address, kind and category rules every list reader shares, and the reader choice.
namespace PlaylistParser {

inline constexpr std::array<QLatin1StringView, 7> audioExtensions = {
    QLatin1StringView("mp3"), QLatin1StringView("aac"), QLatin1StringView("aacp"), QLatin1StringView("ogg"),
    QLatin1StringView("opus"), QLatin1StringView("flac"), QLatin1StringView("wma")};
inline constexpr std::array<QLatin1StringView, 7> videoExtensions = {
    QLatin1StringView("mp4"), QLatin1StringView("mkv"), QLatin1StringView("avi"), QLatin1StringView("mov"),
    QLatin1StringView("m4v"), QLatin1StringView("flv"), QLatin1StringView("wmv")};

// The name of a format in messages: "M3U", "JSON", "Enigma2".
QString formatName(PlaylistFormat format);

// Reads the text in the given format (or the detected one for `automatic`). When that yields
// nothing, the other readers are tried in the order M3U, JSON, Enigma2; the first with entries
// wins and its result carries a warning naming both formats. Never fails.
PlaylistParseResult parse(QStringView text, PlaylistFormat format, PlaylistReadStats *stats = nullptr);
// The same for the bytes of a list: UTF-8 (a leading byte-order mark is no content), or Latin-1 when
// they are not UTF-8. An M3U list is read where it lies, without decoding it whole.
PlaylistParseResult parseBytes(QByteArrayView bytes, PlaylistFormat format, PlaylistReadStats *stats = nullptr);

// Whether the text begins like an HTML page (an error or login page instead of a list).
bool looksLikeWebPage(QStringView text);

// M3U, JSON or Enigma2 from the first 4,096 characters; never `automatic`.
PlaylistFormat detectFormat(QStringView text);

// An absolute address, or nothing (relative paths and texts without a scheme give nothing).
std::optional<QUrl> makeURL(QStringView text);

// The kind of an entry from its address, group and name.
MediaKind classify(const std::optional<QUrl> &url, const std::optional<QString> &group, const QString &name);
// The same rules on the address's percent-decoded path, for readers that already hold it.
MediaKind classifyPath(QStringView path, std::optional<QStringView> group, QStringView name);

// The words of a text the kind rules look for, found once for a group that many entries share.
struct KindWords
{
    quint8 found = 0;
};
KindWords kindWords(QStringView text);
// `classifyPath` with the group's words already found (none for an entry without a group).
MediaKind classifyPath(QStringView path, KindWords groupWords, QStringView name);

// What the kind rules read from an address's path: whether its extension is one of an audio or a video
// file, and which of the folders they look for it holds.
struct PathFacts
{
    quint8 found = 0;
};
PathFacts pathFacts(QStringView path);
// The same for a path of UTF-8 bytes, read one byte at a time, so that a list reader need not widen it
// first. That reads the same as long as no byte beyond ASCII belongs to a character whose lower case is
// an ASCII letter: the Kelvin sign ("\xE2\x84\xAA") is the only one.
PathFacts pathFacts(QLatin1StringView path);
// `classifyPath` with the path's facts already found.
MediaKind classifyPath(PathFacts path, KindWords groupWords, QStringView name);

// "S01E02", "1x05", "temporada … cap…".
bool looksLikeEpisode(QStringView name);

// The categories of one kind, named after their first entry and sorted as a file browser sorts names.
QList<MediaCategory> categories(const QList<MediaItem> &items, MediaKind kind);

// The panel account carried by a get.php / playlist.php / player_api.php address.
std::optional<XtreamListAccount> xtreamCredentials(QStringView text);

// "Sin categoría": the group of entries without one (not localised where entries are made).
QString noCategoryName();

} // namespace PlaylistParser
