/*
 * Backs the movie page. It resolves the page's item from the store, builds its card from details
 * loaded in the background laid over the catalogue record, and derives play, favourite,
 * watch-later and side-panel state from the store on each read. The playback request is frozen
 * when the page appears or play is pressed, so the player keeps the request it started with while
 * the store changes; the page follows the store live only when no frozen request matches the
 * current item. Playing state reaches the store as the overview flag, which the shell reads.
 */
#include "MovieDetailModel.h"

#include "app/Application.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "foundation/TextFunctions.h"
#include "foundation/WhenFinished.h"
#include "metadata/EpisodeTitle.h"
#include "store/AppStore.h"

#include <algorithm>

MediaItem MovieDetailModel::ficha(const std::optional<MediaItem> &details, const MediaItem &item)
{
    // The card starts from the loaded details when there are any, and each of the listed fields
    // the details lack is taken from the catalogue item. A blank name counts as missing. Any other
    // field, such as the director or the length, keeps whatever the details hold.
    MediaItem copy = details.value_or(item);
    if (copy.name.toString().trimmed().isEmpty())
        copy.name = item.name;
    if (!copy.logo)
        copy.logo = item.logo;
    if (!copy.details->year)
        copy.details.set(&MediaDetails::year, item.details->year);
    if (!copy.details->genre)
        copy.details.set(&MediaDetails::genre, item.details->genre);
    if (!copy.rating)
        copy.rating = item.rating;
    if (!copy.details->plot)
        copy.details.set(&MediaDetails::plot, item.details->plot);
    if (!copy.details->cast)
        copy.details.set(&MediaDetails::cast, item.details->cast);
    if (!copy.details->backdrop)
        copy.details.set(&MediaDetails::backdrop, item.details->backdrop);
    return copy;
}

double MovieDetailModel::progressOf(const std::optional<RecentEntry> &entrada)
{
    // A duration of 1 second or less counts as no progress, which also keeps the division away
    // from zero. Example: 600 s into 1200 s gives 0.5, and a position past the end is clamped to
    // 1.
    if (!entrada || entrada->duration <= 1)
        return 0;
    return std::clamp(entrada->position / entrada->duration, 0.0, 1.0);
}

QList<MovieDetailModel::Fact> MovieDetailModel::factsOf(const MediaItem &record)
{
    // Facts keep a fixed order (year, rating, length, genre), and each is skipped when it is
    // missing, empty or not positive; a rating of 7.46 shows as "7.5".
    QList<Fact> facts;
    if (record.details->year && !record.details->year->isEmpty())
        facts.append({ *record.details->year, QStringLiteral("calendar") });
    if (record.rating && *record.rating > 0)
        facts.append({ QString::asprintf("%.1f", *record.rating), QStringLiteral("star.fill") });
    if (record.details->durationSeconds && *record.details->durationSeconds > 0)
        facts.append({ asClock(*record.details->durationSeconds), QStringLiteral("clock") });
    if (record.details->genre && !record.details->genre->isEmpty())
        facts.append({ *record.details->genre, QStringLiteral("tag") });
    return facts;
}

QColor MovieDetailModel::pink()
{
    return QColor(255, 45, 85);
}

// The constructor QML uses binds to the application store and passes each request through the
// download manager's offline version.
MovieDetailModel::MovieDetailModel(QObject *parent)
    : MovieDetailModel(&NabrioApp::store(), [](const PlaybackRequest &request) { return DownloadManager::shared().offlineVersion(request); }, parent)
{ }

MovieDetailModel::MovieDetailModel(AppStore *store, Offline offline, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_offline(std::move(offline))
{
    // Without a store the model makes no connections, and its readers return empty values.
    if (!store)
        return;
    for (auto signal : { &AppStore::favoritesChanged, &AppStore::watchLaterChanged, &AppStore::recentsChanged,
             &AppStore::theaterChanged, &AppStore::isFullScreenChanged, &AppStore::showSidePanelChanged,
             &AppStore::selectedPlaylistIDChanged, &AppStore::languageRevisionChanged })
        connect(store, signal, this, &MovieDetailModel::changed);
    // A request not yet fixed follows the store (a playlist chosen later, a download finished).
    connect(this, &MovieDetailModel::changed, this, &MovieDetailModel::updateRequest);
    // A language change also re-raises fichaChanged, so bindings on the card read it again.
    connect(store, &AppStore::languageRevisionChanged, this, &MovieDetailModel::fichaChanged);
    // A back press in the shell raises the token, which stops playback here and, once the page has
    // appeared, reports the overview again.
    connect(store, &AppStore::detailBackTokenChanged, this, [this] { setPlaying(false); });
}

void MovieDetailModel::setItemID(const QString &itemID)
{
    // Setting the same ID again is skipped only when an item was found, so an ID that resolved to
    // nothing is looked up again.
    if (m_itemID == itemID && m_item)
        return;
    m_itemID = itemID;
    std::optional<MediaItem> item;
    if (m_store) {
        // The opened item is used when its ID matches; otherwise the item comes from the selected
        // playlist's catalogue, and with neither the item is none.
        if (const std::optional<MediaItem> &opened = m_store->openedItem(); opened && opened->id == itemID)
            item = opened;
        else if (const std::optional<QUuid> playlist = m_store->selectedPlaylistID())
            item = m_store->catalogItem(*playlist, itemID);
    }
    // Going from no item to no item still counts as another item.
    const bool otherItem = !m_item || !item || m_item->id != item->id;
    m_item = item;
    Q_EMIT itemChanged();
    Q_EMIT fichaChanged();
    Q_EMIT changed();
    // Before appear, no request has been frozen and no details loaded; appear does both, so here
    // only a page already on screen redoes them.
    if (m_appeared && otherItem) {
        // The page stays: the request is fixed again for the new item and its details reload.
        freeze();
        loadDetails();
    }
}

std::optional<PlaybackRequest> MovieDetailModel::liveRequest() const
{
    if (!m_item || !m_store)
        return std::nullopt;
    const std::optional<PlaybackRequest> request = m_store->streamRequest(*m_item);
    if (!request)
        return std::nullopt;
    // When set, the offline mapping may replace the store's request; without it, the store's
    // request is used as it is.
    return m_offline ? m_offline(*request) : *request;
}

void MovieDetailModel::freeze()
{
    const std::optional<PlaybackRequest> request = liveRequest();
    // A frozen request records its item's ID, so it stops applying once the page shows another
    // item; with no request the freeze is dropped and the live request applies.
    if (request && m_item)
        m_frozen = Frozen { m_item->id, *request };
    else
        m_frozen.reset();
    updateRequest();
}

void MovieDetailModel::updateRequest()
{
    std::optional<PlaybackRequest> request;
    if (m_frozen && m_item && m_frozen->itemID == m_item->id)
        request = m_frozen->request;
    else
        request = liveRequest();
    // updateRequest runs on every `changed`, so requestChanged fires only when the request really
    // differs.
    if (request == m_shownRequest)
        return;
    m_shownRequest = request;
    Q_EMIT requestChanged();
}

QVariant MovieDetailModel::requestValue() const
{
    return m_shownRequest ? QVariant::fromValue(*m_shownRequest) : QVariant();
}

MediaItem MovieDetailModel::currentFicha() const
{
    // Without an item the card is an empty MediaItem, and fichaValue returns an invalid QVariant
    // instead.
    return m_item ? ficha(m_details, *m_item) : MediaItem {};
}

QVariant MovieDetailModel::fichaValue() const
{
    return m_item ? QVariant::fromValue(currentFicha()) : QVariant();
}

QStringList MovieDetailModel::extraMeta() const
{
    if (!m_item)
        return {};
    // The length comes from the merged card, so a length from the loaded details is used once they
    // arrive.
    if (const std::optional<QString> duration = EpisodeTitle::duration(currentFicha().details->durationSeconds))
        return { *duration };
    return {};
}

std::optional<RecentEntry> MovieDetailModel::entrada() const
{
    if (!m_store || !m_item)
        return std::nullopt;
    // History entries are kept per playlist, so with no playlist selected there is no entry, and
    // the play texts take their no-entry form.
    const std::optional<QUuid> playlist = m_store->selectedPlaylistID();
    if (!playlist)
        return std::nullopt;
    return m_store->recentEntry(*playlist, m_item->id);
}

QString MovieDetailModel::progressLabel() const
{
    const std::optional<RecentEntry> entry = entrada();
    return entry ? entry->remainingText().value_or(QString()) : QString();
}

QString MovieDetailModel::playText() const
{
    return entrada() ? L("Continuar") : L("Reproducir");
}

QString MovieDetailModel::playToolTip() const
{
    return entrada() ? L("Seguir viendo donde lo dejaste") : L("Reproducir desde el principio");
}

QString MovieDetailModel::watchLaterSymbol() const
{
    return m_store && m_item && m_store->isInWatchLater(*m_item) ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark");
}

QString MovieDetailModel::watchLaterToolTip() const
{
    return m_store && m_item && m_store->isInWatchLater(*m_item) ? L("Quitar de Ver más tarde") : L("Guardar en Ver más tarde");
}

bool MovieDetailModel::favorite() const
{
    return m_store && m_item && m_store->isFavorite(*m_item);
}

QString MovieDetailModel::favoriteSymbol() const
{
    // Unlike the shell, this page shows a plus rather than an empty heart when the item is not a
    // favourite.
    return favorite() ? QStringLiteral("heart.fill") : QStringLiteral("plus");
}

QString MovieDetailModel::favoriteToolTip() const
{
    return favorite() ? L("Quitar de favoritos") : L("Añadir a favoritos");
}

QColor MovieDetailModel::favoriteTint() const
{
    return favorite() ? pink() : QColor(Qt::white);
}

bool MovieDetailModel::showsHeader() const
{
    return !m_store || !m_store->theater();
}

bool MovieDetailModel::showsSidePanel() const
{
    // The side panel stays hidden in full screen even when the store asks for it.
    return m_store && m_store->showSidePanel() && !m_store->isFullScreen();
}

QUrl MovieDetailModel::panelArtworkOf(const std::optional<MediaItem> &details, const MediaItem &item)
{
    // The artwork is the details' logo first, then the item's logo, else an empty URL.
    if (details && details->logo)
        return details->logo->url();
    return item.logo ? item.logo->url() : QUrl();
}

QUrl MovieDetailModel::panelArtwork() const
{
    return m_item ? panelArtworkOf(m_details, *m_item) : QUrl();
}

QVariantList MovieDetailModel::panelFacts() const
{
    QVariantList list;
    if (!m_item)
        return list;
    // Unlike the card, the panel readers use either the details or the item as a whole, with no
    // merging field by field.
    for (const Fact &fact : factsOf(m_details.value_or(*m_item)))
        list.append(QVariantMap { { QStringLiteral("text"), fact.text }, { QStringLiteral("symbol"), fact.symbol } });
    return list;
}

QString MovieDetailModel::panelPlot() const
{
    return m_item ? m_details.value_or(*m_item).details->plot.value_or(QString()) : QString();
}

QString MovieDetailModel::panelCast() const
{
    return m_item ? m_details.value_or(*m_item).details->cast.value_or(QString()) : QString();
}

QString MovieDetailModel::panelDirector() const
{
    return m_item ? m_details.value_or(*m_item).details->director.value_or(QString()) : QString();
}

void MovieDetailModel::appear()
{
    if (!m_store)
        return;
    m_appeared = true;
    // The autoplay request is read and cleared at once, so it applies only to this opening.
    const bool autoplay = m_store->autoplayNextOpen();
    m_store->setAutoplayNextOpen(false);
    m_store->setDetailHasOverview(!isDirect());
    // A page opened with autoplay, or from the recents section, starts playing at once.
    if (autoplay || m_store->section() == AppSection::recents)
        m_playing = true;
    // m_playing was written directly, bypassing setPlaying, so the overview flag and
    // playingChanged are sent by hand here.
    tellOverview();
    Q_EMIT playingChanged();
    freeze();
    loadDetails();
}

void MovieDetailModel::play()
{
    // Freezing first fixes the request the player will receive before playing switches on.
    freeze();
    setPlaying(true);
}

void MovieDetailModel::toggleWatchLater()
{
    if (m_store && m_item)
        m_store->toggleWatchLater(*m_item);
}

void MovieDetailModel::toggleFavorite()
{
    if (m_store && m_item)
        m_store->toggleFavorite(*m_item);
}

void MovieDetailModel::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    // Before appear the store is not told, so a page not yet shown cannot change the shell's
    // overview flag.
    if (m_appeared)
        tellOverview();
    Q_EMIT playingChanged();
}

void MovieDetailModel::tellOverview()
{
    if (m_store)
        m_store->setDetailOverview(!m_playing && !isDirect());
}

void MovieDetailModel::loadDetails()
{
    // Each load takes a new generation; a reply carrying an older generation is dropped, so a late
    // answer for an earlier item cannot overwrite newer details.
    const quint64 generation = ++m_generation;
    if (m_details) {
        // Old details are cleared at once, so the card falls back to the catalogue item while the
        // load runs.
        m_details.reset();
        Q_EMIT fichaChanged();
    }
    if (!m_store || !m_item)
        return;
    whenFinished(m_store->loadMovieDetails(*m_item), this, [this, generation](const std::optional<MediaItem> &details) {
        // A failed load, with no details, leaves the card built from the item's own fields.
        if (generation != m_generation || !details)
            return;
        m_details = details;
        Q_EMIT fichaChanged();
    });
}
