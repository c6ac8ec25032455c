/*
 * Holds what the player needs to start an item, with derived forms of it. These include an
 * identifier, the shown subtitle and an http retry of an https address. For xtream playlists, the
 * addresses are stripped before storing and rebuilt with the password before playing. It also
 * provides a strict JSON round trip and a hash built in two chained halves.
 */
#include "model/PlaybackRequest.h"

#include "model/Hashing.h"
#include "model/JsonFields.h"
#include "model/PanelStreamAddress.h"

using namespace Qt::StringLiterals;
using namespace JsonFields;

namespace {

QUrl strippedFor(const Playlist &playlist, const QUrl &url)
{
    // Only xtream playlists have their addresses stripped; other playlists keep their addresses as
    // they are.
    return playlist.kind == PlaylistKind::xtream ? PanelStreamAddress::stripped(url) : url;
}

QUrl rebuiltFor(const Playlist &playlist, const QString &password, const QUrl &url)
{
    return playlist.kind == PlaylistKind::xtream ? PanelStreamAddress::rebuilt(url, playlist.username, password) : url;
}

} // namespace

QString PlaybackRequest::id() const
{
    return itemKey.value_or(QString()) + QLatin1Char('|') + url.toString(QUrl::FullyEncoded);
}

std::optional<QString> PlaybackRequest::shownSubtitle() const
{
    // A request that is not an episode shows its subtitle as it stands.
    if (!seasonNumber || !episodeNumber)
        return subtitle;
    // An episode shows no subtitle unless it has a name; season 2, episode 5 then gives "T2 · E5".
    if (!episodeName)
        return std::nullopt;
    return u"T%1 · E%2"_s.arg(*seasonNumber).arg(*episodeNumber);
}

std::optional<PlaybackRequest> PlaybackRequest::withInsecureScheme() const
{
    // Only an https address has an http retry; http and other schemes give nullopt.
    if (url.scheme().toLower() != "https"_L1)
        return std::nullopt;
    QUrl insecure = url;
    insecure.setScheme(u"http"_s);
    // If the changed URL is not valid, the result is nullopt instead of a request that cannot
    // play.
    if (!insecure.isValid())
        return std::nullopt;
    PlaybackRequest request = *this;
    request.url = insecure;
    return request;
}

PlaybackRequest PlaybackRequest::withStrippedAddresses(const Playlist &playlist) const
{
    PlaybackRequest request = *this;
    request.url = strippedFor(playlist, url);
    // remoteURL gets the same treatment as url, so a stored request holds no credentials in either
    // address.
    if (remoteURL)
        request.remoteURL = strippedFor(playlist, *remoteURL);
    return request;
}

PlaybackRequest PlaybackRequest::withRebuiltAddresses(const Playlist &playlist, const QString &password) const
{
    PlaybackRequest request = *this;
    // The user name comes from the playlist and the password from the caller; addresses not in
    // stored form come back unchanged.
    request.url = rebuiltFor(playlist, password, url);
    if (remoteURL)
        request.remoteURL = rebuiltFor(playlist, password, *remoteURL);
    return request;
}

QJsonObject PlaybackRequest::toJson() const
{
    // url, title, isLive and kind are always written; the optional fields go through the put
    // helpers.
    QJsonObject object { { "url"_L1, addressValue(url) }, { "title"_L1, title }, { "isLive"_L1, isLive },
        { "kind"_L1, mediaKindRaw(kind) } };
    putText(object, "subtitle"_L1, subtitle);
    putNumber(object, "resumeAt"_L1, resumeAt);
    putText(object, "itemKey"_L1, itemKey);
    putIdentifier(object, "playlistID"_L1, playlistID);
    putText(object, "itemID"_L1, itemID);
    putAddress(object, "logo"_L1, logo);
    putText(object, "seriesItemID"_L1, seriesItemID);
    putWhole(object, "seasonNumber"_L1, seasonNumber);
    putWhole(object, "episodeNumber"_L1, episodeNumber);
    putAddress(object, "remoteURL"_L1, remoteURL);
    putText(object, "episodeName"_L1, episodeName);
    return object;
}

std::optional<PlaybackRequest> PlaybackRequest::fromJson(const QJsonValue &value)
{
    StrictObject object(value);
    PlaybackRequest request;
    request.url = object.address("url"_L1);
    request.title = object.text("title"_L1);
    request.subtitle = object.optionalText("subtitle"_L1);
    request.isLive = object.flag("isLive"_L1);
    request.resumeAt = object.optionalNumber("resumeAt"_L1);
    request.itemKey = object.optionalText("itemKey"_L1);
    request.playlistID = object.optionalIdentifier("playlistID"_L1);
    request.itemID = object.optionalText("itemID"_L1);
    request.logo = object.optionalAddress("logo"_L1);
    request.kind = object.enumeration("kind"_L1, &mediaKindFromRaw);
    request.seriesItemID = object.optionalText("seriesItemID"_L1);
    request.seasonNumber = object.optionalWhole("seasonNumber"_L1);
    request.episodeNumber = object.optionalWhole("episodeNumber"_L1);
    request.remoteURL = object.optionalAddress("remoteURL"_L1);
    request.episodeName = object.optionalText("episodeName"_L1);
    // Every field is read before ok() is checked, so any single bad field makes the whole request
    // nullopt.
    if (!object.ok())
        return std::nullopt;
    return request;
}

size_t qHash(const PlaybackRequest &request, size_t seed)
{
    // The first half's result becomes the seed of the second, so all fifteen fields feed one hash.
    seed = qHashMulti(seed, request.url, request.title, qHashOptional(request.subtitle), request.isLive, qHashOptional(request.resumeAt),
        qHashOptional(request.itemKey), qHashOptional(request.playlistID), qHashOptional(request.itemID));
    return qHashMulti(seed, qHashOptional(request.logo), request.kind, qHashOptional(request.seriesItemID),
        qHashOptional(request.seasonNumber), qHashOptional(request.episodeNumber), qHashOptional(request.remoteURL),
        qHashOptional(request.episodeName));
}
