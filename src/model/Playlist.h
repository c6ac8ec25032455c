#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

enum class PlaylistKind { xtream, remoteURL, localFile };
inline size_t qHash(PlaylistKind value, size_t seed = 0) noexcept
{
    return qHash(int(value), seed);
}

QString playlistKindRaw(PlaylistKind kind);
// Only the three raw texts.
std::optional<PlaylistKind> playlistKindFromRaw(const QString &raw);
QList<PlaylistKind> allPlaylistKinds();
// How a stored kind text reads: the older "m3uURL" and "m3uFile" too, and any other text as remoteURL.
PlaylistKind playlistKindFromStoredText(const QString &text);

// `automatic` is the case whose raw text is "auto" (automatic detection).
enum class PlaylistFormat { automatic, m3u, json, enigma2 };
inline size_t qHash(PlaylistFormat value, size_t seed = 0) noexcept
{
    return qHash(int(value), seed);
}

QString playlistFormatRaw(PlaylistFormat format);
std::optional<PlaylistFormat> playlistFormatFromRaw(const QString &raw);
QList<PlaylistFormat> allPlaylistFormats();

// One source of a catalogue. The panel password is never part of it: it lives in the keyring
// under the identifier's text.
struct Playlist
{
    QUuid id = QUuid::createUuid();
    QString name;
    PlaylistKind kind = PlaylistKind::remoteURL;
    PlaylistFormat format = PlaylistFormat::automatic;
    // As the user typed it.
    QString serverURL;
    QString username;
    QString sourceURLString;
    // The copy of the chosen list file inside the data folder.
    std::optional<QString> localFileName;
    // Whole seconds, as the stored form keeps it, so that a playlist equals itself read back.
    QDateTime createdAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());

    bool operator==(const Playlist &) const = default;

    // The identifier's canonical upper-case text (cache file names, keyring account, library keys).
    QString idText() const;

    QJsonObject toJson() const;
    // Tolerant: every key has its own default, and only a value that is not an object fails.
    // A missing or unreadable "id" gets a new identifier, different on every reading; *idGenerated
    // then tells the caller to write the file back so that the identifier sticks.
    static std::optional<Playlist> fromJson(const QJsonValue &value, bool *idGenerated = nullptr);
    // The whole "playlists.json" array; nothing when the value is not an array or holds a non-object.
    static std::optional<QList<Playlist>> listFromJson(const QJsonValue &value, bool *idGenerated = nullptr);
    static QJsonValue listToJson(const QList<Playlist> &playlists);
};

size_t qHash(const Playlist &playlist, size_t seed = 0);
