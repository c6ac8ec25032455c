// Offline artwork: a poster file beside each download, and real episode names.
#include "downloads/DownloadManager.h"

#include "downloads/EpisodeNames.h"
#include "foundation/DataFiles.h"
#include "foundation/WhenFinished.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace {

// Bodies of smallestPicture bytes or fewer are not taken as pictures, and largestPicture limits
// both the running download and the finished body.
constexpr qint64 smallestPicture = 200;
constexpr qint64 largestPicture = 10'000'000;

// The scheme is compared in lower case, so HTTPS passes too.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == "http"_L1 || scheme == "https"_L1;
}

} // namespace

// Created on first use as a Qt child of the manager, then reused for later requests.
QNetworkAccessManager *DownloadManager::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

void DownloadManager::fetchPoster(const QString &id, const std::optional<QUrl> &from)
{
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return;
    // An address passed in wins over the record's logo, and with neither there is nothing to
    // fetch.
    const std::optional<QUrl> address = from ? from : m_records.at(*at).logo;
    // Only pictures from the web: the network manager would also read data: and qrc: addresses.
    if (!address || !isWebAddress(*address))
        return;
    const QString name = m_records.at(*at).fileName + u".poster"_s;

    QNetworkRequest request(*address);
    // Redirects are followed, except those that would go from HTTPS to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network()->get(request);
    // Aborting once more than largestPicture bytes have arrived ends the reply with an error,
    // which the finished handler ignores.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > largestPicture)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, id, name] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // Only a 2xx status with a body of 201 to 10,000,000 bytes is written, and a reply without
        // an HTTP status reads as 0.
        if (status < 200 || status > 299 || body.size() <= smallestPicture || body.size() > largestPicture)
            return;
        const QString path = pathInFolder(name);
        if (path.isEmpty() || !DataFiles::writeBytes(path, body))
            return;
        // The index is found again, because the records can change while the request runs.
        const std::optional<qsizetype> now = index(id);
        if (!now)
            return;
        m_records[*now].posterFile = name;
        save();
    });
}

// Runs once per id in a run, and only when the poster is missing or an episode has no episode name
// yet.
void DownloadManager::completeArtwork(const QString &id)
{
    if (m_artworkTried.contains(id))
        return;
    const std::optional<qsizetype> at = index(id);
    if (!at)
        return;
    const DownloadRecord record = m_records.at(*at);
    const bool needsImage = !posterURL(record);
    if (!needsImage && !(record.seasonNumber && !record.episodeName))
        return;
    // Before anything is known: a lookup that finds nothing is not repeated in this run.
    m_artworkTried.insert(id);
    // The guard makes a lookup that finishes after the manager is gone do nothing.
    QPointer<DownloadManager> engine(this);
    findArtwork(record, needsImage, [engine, id, needsImage](const std::optional<QUrl> &image, const std::optional<QString> &name) {
        if (!engine)
            return;
        const std::optional<qsizetype> now = engine->index(id);
        if (!now)
            return;
        // A found name only fills an empty episode name, and it is saved at once.
        if (name && !engine->m_records.at(*now).episodeName) {
            engine->m_records[*now].episodeName = name;
            engine->save();
        }
        if (needsImage && image)
            engine->fetchPoster(id, image);
    });
}

void DownloadManager::findArtwork(const DownloadRecord &record, bool needsImage,
    std::function<void(const std::optional<QUrl> &image, const std::optional<QString> &name)> done)
{
    // Episodes are looked up by their series item. The catalogue's entry is used when the link has
    // it, else an item built from the record's names and season.
    const QString key = record.seriesItemID.value_or(record.itemID);
    const std::optional<MediaItem> listed = link() ? link()->catalogItem(record.playlistID, key) : std::nullopt;
    MediaItem item;
    if (listed) {
        item = *listed;
    } else {
        item.id = key;
        item.name = record.seriesName.value_or(record.title);
        item.kind = record.seasonNumber ? MediaKind::series : MediaKind::movie;
    }
    const std::optional<QUrl> ownPicture = record.logo && !record.logo->isLocalFile() ? record.logo : std::nullopt;
    const QString series = record.seriesName.value_or(record.title);
    // A subtitle that EpisodeNames::useful accepts is preferred over a name from the metadata.
    const std::optional<QString> name = EpisodeNames::useful(record.subtitle, series);

    const auto finish = [listed, ownPicture, needsImage, done](const std::optional<TMDBTitle> &title, const std::optional<TMDBEpisode> &episode,
                            const std::optional<QString> &name) {
        std::optional<QUrl> picture;
        const auto consider = [&picture](const std::optional<QUrl> &candidate) {
            if (!picture && candidate)
                picture = candidate;
        };
        // The first candidate present wins, in this order: episode still, the record's non-local
        // logo, title backdrop, catalogue backdrop, catalogue logo, title poster.
        if (episode)
            consider(episode->still);
        consider(ownPicture);
        if (title)
            consider(title->backdrop);
        if (listed && listed->details->backdrop)
            consider(listed->details->backdrop->url());
        if (listed && listed->logo)
            consider(listed->logo->url());
        if (title)
            consider(title->poster);
        // When no image was needed, only the name is reported, whatever picture was found.
        done(needsImage ? picture : std::nullopt, name);
    };

    if (!m_metadata) {
        finish(std::nullopt, std::nullopt, name);
        return;
    }
    whenFinished(m_metadata->basic(item), this,
        [this, record, series, name, finish](const QFuture<std::optional<TMDBTitle>> &found) {
            // A cancelled or empty lookup counts as no title.
            const std::optional<TMDBTitle> title = found.isCanceled() || found.resultCount() == 0 ? std::nullopt : found.result();
            // The season is looked up only for a series title with both season and episode
            // numbers, and only while a metadata source is still set.
            if (!(record.seasonNumber && record.episodeNumber && title && title->isSeries && m_metadata)) {
                finish(title, std::nullopt, name);
                return;
            }
            whenFinished(m_metadata->episodes(title->id, *record.seasonNumber), this,
                [record, series, name, title, finish](const QFuture<QMap<qint64, TMDBEpisode>> &season) {
                    std::optional<TMDBEpisode> episode;
                    // An episode number absent from the season's map leaves no episode, so there
                    // is no still and no name from the metadata.
                    if (!season.isCanceled() && season.resultCount() > 0 && season.result().contains(*record.episodeNumber))
                        episode = season.result().value(*record.episodeNumber);
                    std::optional<QString> chosen = name;
                    if (!chosen && episode)
                        chosen = EpisodeNames::useful(episode->name, series);
                    finish(title, episode, chosen);
                });
        });
}
