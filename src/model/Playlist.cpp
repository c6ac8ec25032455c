/*
 * Converts the playlist kind and format enums to and from their stored texts, and reads and writes
 * one Playlist and the whole playlist array as JSON. toJson writes every field, and fromJson reads
 * the same keys back with a default for each missing one, so a stored list reads back as written.
 * listFromJson and listToJson wrap the single-playlist forms for the array. listFromJson also
 * reports whether any identifier had to be generated, so the caller can write the file back.
 */
#include "model/Playlist.h"

#include "foundation/Localized.h"
#include "model/Hashing.h"
#include "model/JsonFields.h"
#include "model/UUIDText.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

QString playlistKindRaw(PlaylistKind kind)
{
    switch (kind) {
    case PlaylistKind::xtream:
        return QStringLiteral("xtream");
    case PlaylistKind::remoteURL:
        return QStringLiteral("remoteURL");
    case PlaylistKind::localFile:
        return QStringLiteral("localFile");
    }
    // Reached only for a value outside the three enumerators; such a value is written as
    // "remoteURL", the same kind a playlist gets by default.
    return QStringLiteral("remoteURL");
}

std::optional<PlaylistKind> playlistKindFromRaw(const QString &raw)
{
    // Matches against the texts playlistKindRaw writes, so the two stay in step; an older text
    // such as "m3uFile" gives nothing here.
    for (PlaylistKind kind : allPlaylistKinds()) {
        if (raw == playlistKindRaw(kind))
            return kind;
    }
    return std::nullopt;
}

QList<PlaylistKind> allPlaylistKinds()
{
    return { PlaylistKind::xtream, PlaylistKind::remoteURL, PlaylistKind::localFile };
}

// Unlike playlistKindFromRaw this never fails: "m3uFile" maps to localFile, and every unknown
// text, "m3uURL" included, falls through to remoteURL.
PlaylistKind playlistKindFromStoredText(const QString &text)
{
    if (text == "xtream"_L1)
        return PlaylistKind::xtream;
    if (text == "localFile"_L1 || text == "m3uFile"_L1)
        return PlaylistKind::localFile;
    return PlaylistKind::remoteURL;
}

QString playlistFormatRaw(PlaylistFormat format)
{
    switch (format) {
    case PlaylistFormat::automatic:
        return QStringLiteral("auto");
    case PlaylistFormat::m3u:
        return QStringLiteral("m3u");
    case PlaylistFormat::json:
        return QStringLiteral("json");
    case PlaylistFormat::enigma2:
        return QStringLiteral("enigma2");
    }
    return QStringLiteral("auto");
}

std::optional<PlaylistFormat> playlistFormatFromRaw(const QString &raw)
{
    // Same scheme as playlistKindFromRaw: "auto" gives automatic, and any unknown text gives
    // nothing.
    for (PlaylistFormat format : allPlaylistFormats()) {
        if (raw == playlistFormatRaw(format))
            return format;
    }
    return std::nullopt;
}

QList<PlaylistFormat> allPlaylistFormats()
{
    return { PlaylistFormat::automatic, PlaylistFormat::m3u, PlaylistFormat::json, PlaylistFormat::enigma2 };
}

QString Playlist::idText() const
{
    return uuidText(id);
}

QJsonObject Playlist::toJson() const
{
    QJsonObject object { { "id"_L1, JsonFields::identifierValue(id) }, { "name"_L1, name }, { "kind"_L1, playlistKindRaw(kind) },
        { "format"_L1, playlistFormatRaw(format) }, { "serverURL"_L1, serverURL }, { "username"_L1, username },
        { "sourceURLString"_L1, sourceURLString }, { "createdAt"_L1, JsonFields::instantValue(createdAt) } };
    // localFileName is the only optional field, so it goes through JsonFields::putText instead of
    // the initializer list.
    JsonFields::putText(object, "localFileName"_L1, localFileName);
    return object;
}

std::optional<Playlist> Playlist::fromJson(const QJsonValue &value, bool *idGenerated)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto text = [&object](QLatin1String key) { return JsonFields::text(object.value(key)); };

    Playlist playlist;
    const std::optional<QUuid> id = JsonFields::identifier(object.value("id"_L1));
    // A missing or unreadable id keeps the identifier that QUuid::createUuid gave the new
    // Playlist, so it differs on every reading until the file is written back.
    if (id)
        playlist.id = *id;
    if (idGenerated)
        *idGenerated = !id;
    // Each key falls back on its own: a missing name becomes L("Lista"), a missing kind stays
    // remoteURL, and a format text outside the four raw texts becomes automatic.
    playlist.name = text("name"_L1).value_or(L("Lista"));
    if (const std::optional<QString> kind = text("kind"_L1))
        playlist.kind = playlistKindFromStoredText(*kind);
    if (const std::optional<QString> format = text("format"_L1))
        playlist.format = playlistFormatFromRaw(*format).value_or(PlaylistFormat::automatic);
    playlist.serverURL = text("serverURL"_L1).value_or(QString());
    playlist.username = text("username"_L1).value_or(QString());
    // "m3uURLString" is consulted only when "sourceURLString" is absent or not text; when neither
    // is present the address is empty.
    playlist.sourceURLString = text("sourceURLString"_L1).value_or(text("m3uURLString"_L1).value_or(QString()));
    playlist.localFileName = text("localFileName"_L1);
    // A missing or unreadable createdAt keeps the default, the current time in whole seconds.
    if (const std::optional<QDateTime> createdAt = JsonFields::instant(object.value("createdAt"_L1)))
        playlist.createdAt = *createdAt;
    return playlist;
}

std::optional<QList<Playlist>> Playlist::listFromJson(const QJsonValue &value, bool *idGenerated)
{
    if (!value.isArray())
        return std::nullopt;
    QList<Playlist> playlists;
    bool generated = false;
    for (const QJsonValue &entry : value.toArray()) {
        bool generatedHere = false;
        std::optional<Playlist> playlist = fromJson(entry, &generatedHere);
        // One unreadable entry fails the whole list, so a partly readable file gives nothing
        // rather than a shorter list.
        if (!playlist)
            return std::nullopt;
        // The flag sticks once set: entries with an id, without one and with one again give true.
        generated = generated || generatedHere;
        playlists.append(std::move(*playlist));
    }
    if (idGenerated)
        *idGenerated = generated;
    return playlists;
}

QJsonValue Playlist::listToJson(const QList<Playlist> &playlists)
{
    QJsonArray array;
    for (const Playlist &playlist : playlists)
        array.append(playlist.toJson());
    return array;
}

size_t qHash(const Playlist &playlist, size_t seed)
{
    // Hashes every field that operator== compares, so equal playlists hash equal.
    return qHashMulti(seed, playlist.id, playlist.name, playlist.kind, playlist.format, playlist.serverURL, playlist.username,
        playlist.sourceURLString, qHashOptional(playlist.localFileName), playlist.createdAt);
}
