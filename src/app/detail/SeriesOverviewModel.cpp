/*
 * Turns a SeriesDetailModel page and the AppStore into the texts, flags and actions that the
 * series page's QML reads. Each connected store or page signal goes through bump, which raises the
 * revision and emits changed. Because of that, the getters work out their values again on every
 * read and keep no cache. Only the ficha is stored, and fichaChanged fires only when the rebuilt
 * value differs. Actions reach back into the page or the store. Until setPage gives it a page,
 * most getters return empty, zero or false values.
 */
#include "SeriesOverviewModel.h"

#include "MovieDetailModel.h"
#include "SeriesDetailModel.h"
#include "app/Application.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Used when QML creates the object: it delegates to the application's own store.
SeriesOverviewModel::SeriesOverviewModel(QObject *parent)
    : SeriesOverviewModel(&NabrioApp::store(), parent)
{ }

SeriesOverviewModel::SeriesOverviewModel(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // With no store, nothing is connected. The getters still test m_store, because the QPointer
    // can also become null later.
    if (!store)
        return;
    // A change to favourites, watch later, watched marks, recents, the selected playlist or the
    // language can alter any text or flag here, so each of them just bumps.
    for (auto signal : { &AppStore::favoritesChanged, &AppStore::watchLaterChanged, &AppStore::watchedChanged,
             &AppStore::recentsChanged, &AppStore::selectedPlaylistIDChanged, &AppStore::languageRevisionChanged })
        connect(store, signal, this, &SeriesOverviewModel::bump);
}

void SeriesOverviewModel::setPage(SeriesDetailModel *page)
{
    // The same page again keeps its connections, so signals are not connected twice.
    if (page == m_page)
        return;
    // Drops the previous page's connections, so an old page can no longer bump this model.
    for (const QMetaObject::Connection &connection : std::as_const(m_pageConnections))
        disconnect(connection);
    m_pageConnections.clear();
    m_page = page;
    if (page) {
        // Only these six page signals are connected. tmdbEpisodesChanged and chromeChanged do not
        // bump.
        for (auto signal : { &SeriesDetailModel::itemChanged, &SeriesDetailModel::loadStateChanged,
                 &SeriesDetailModel::seasonsChanged, &SeriesDetailModel::selectionChanged,
                 &SeriesDetailModel::playingChanged, &SeriesDetailModel::derivedChanged })
            m_pageConnections.append(connect(page, signal, this, &SeriesOverviewModel::bump));
    }
    Q_EMIT pageChanged();
    // Bumping after the switch rebuilds the ficha from the new page, or clears it when the page is
    // null.
    bump();
}

void SeriesOverviewModel::bump()
{
    // Raised on every bump, so QML bindings that read texts through invokables can depend on
    // revision and re-evaluate.
    ++m_revision;
    std::optional<MediaItem> ficha;
    // The ficha is built only while the page has an item; otherwise it stays empty.
    if (m_page && m_page->item())
        ficha = m_page->ficha();
    if (ficha != m_ficha) {
        m_ficha = std::move(ficha);
        Q_EMIT fichaChanged();
    }
    Q_EMIT changed();
}

QVariant SeriesOverviewModel::ficha() const
{
    return m_ficha ? QVariant::fromValue(*m_ficha) : QVariant();
}

QString SeriesOverviewModel::state() const
{
    // Checked in this order, so loading outranks a past error and a retry in progress reads as
    // "loading". A page with no seasons reads as "empty".
    if (!m_page)
        return u"empty"_s;
    if (m_page->loading())
        return u"loading"_s;
    if (m_page->loadError())
        return u"error"_s;
    return m_page->hasSeasons() ? u"seasons"_s : u"empty"_s;
}

QStringList SeriesOverviewModel::extraMeta() const
{
    if (!m_page || m_page->seasons().isEmpty())
        return {};
    const qsizetype count = m_page->seasons().size();
    // For example, 3 seasons give "3 temporadas" and 1 season gives "1 temporada".
    return { QString::number(count) + u' ' + (count == 1 ? L("temporada") : L("temporadas")) };
}

double SeriesOverviewModel::progress() const
{
    if (!m_page)
        return 0;
    const std::optional<RecentEntry> entry = m_page->avancePendiente();
    // A duration of 1 or less yields 0, which keeps the division safe from zero. For example,
    // position 600 of 2400 gives 0.25, and the clamp keeps the result between 0 and 1.
    if (!entry || entry->duration <= 1)
        return 0;
    return std::clamp(entry->position / entry->duration, 0.0, 1.0);
}

bool SeriesOverviewModel::showsPlay() const
{
    return m_page && m_page->siguiente().has_value();
}

QString SeriesOverviewModel::playText() const
{
    const std::optional<Episode> next = m_page ? m_page->siguiente() : std::nullopt;
    if (!next)
        return {};
    // For a started next episode at season 2, episode 5 this gives "Continuar T2 · E5"; if the
    // episode is not started it begins with "Reproducir".
    return (m_page->empezada() ? L("Continuar") : L("Reproducir")) + u" T"_s + QString::number(next->seasonNumber)
        + u" · E"_s + QString::number(next->episodeNumber);
}

QString SeriesOverviewModel::playToolTip() const
{
    const std::optional<Episode> next = m_page ? m_page->siguiente() : std::nullopt;
    if (!next)
        return {};
    // Same example: "Seguir viendo la temporada 2, episodio 5".
    return (m_page->empezada() ? L("Seguir viendo") : L("Reproducir")) + u' ' + L("la temporada") + u' '
        + QString::number(next->seasonNumber) + u", "_s + L("episodio") + u' ' + QString::number(next->episodeNumber);
}

bool SeriesOverviewModel::showsSeasonDownload() const
{
    return m_page && m_page->hasSeasons();
}

QVariantList SeriesOverviewModel::seasonRequests() const
{
    QVariantList requests;
    const std::optional<Season> season = m_page ? m_page->selectedSeason() : std::nullopt;
    if (!season)
        return requests;
    // Episodes for which requestFor returns nothing are skipped, so the list can be shorter than
    // the season.
    for (const Episode &episode : season->episodes)
        if (const std::optional<PlaybackRequest> request = m_page->requestFor(episode))
            requests.append(QVariant::fromValue(*request));
    return requests;
}

QString SeriesOverviewModel::watchLaterSymbol() const
{
    // A missing store, page or item counts as not saved.
    const bool saved = m_store && m_page && m_page->item() && m_store->isInWatchLater(*m_page->item());
    return saved ? u"bookmark.fill"_s : u"bookmark"_s;
}

QString SeriesOverviewModel::watchLaterToolTip() const
{
    const bool saved = m_store && m_page && m_page->item() && m_store->isInWatchLater(*m_page->item());
    return saved ? L("Quitar de Ver más tarde") : L("Guardar en Ver más tarde");
}

bool SeriesOverviewModel::favorite() const
{
    return m_store && m_page && m_page->item() && m_store->isFavorite(*m_page->item());
}

QString SeriesOverviewModel::favoriteSymbol() const
{
    return favorite() ? u"heart.fill"_s : u"plus"_s;
}

QString SeriesOverviewModel::favoriteToolTip() const
{
    return favorite() ? L("Quitar de favoritos") : L("Añadir a favoritos");
}

QColor SeriesOverviewModel::favoriteTint() const
{
    return favorite() ? MovieDetailModel::pink() : QColor(Qt::white);
}

bool SeriesOverviewModel::showsSeasonChoice() const
{
    // A single season needs no choice.
    return m_page && m_page->seasons().size() >= 2;
}

QString SeriesOverviewModel::seasonName() const
{
    const std::optional<Season> season = m_page ? m_page->selectedSeason() : std::nullopt;
    return season ? season->name : QString();
}

int SeriesOverviewModel::episodeCount() const
{
    const std::optional<Season> season = m_page ? m_page->selectedSeason() : std::nullopt;
    return season ? int(season->episodes.size()) : 0;
}

int SeriesOverviewModel::watched() const
{
    const std::optional<Season> season = m_page ? m_page->selectedSeason() : std::nullopt;
    // The store counts the marks over the selected season's episodes. The result is 0 without a
    // season or a store.
    return season && m_store ? m_store->watchedCount(season->episodes) : 0;
}

QString SeriesOverviewModel::seasonCount() const
{
    const int count = episodeCount();
    // For example, 10 episodes with 3 watched gives "10 episodios · 3 vistos".
    return QString::number(count) + u' ' + (count == 1 ? L("episodio") : L("episodios")) + u" · "_s
        + QString::number(watched()) + u' ' + L("vistos");
}

bool SeriesOverviewModel::showsPanelCount() const
{
    return episodeCount() > 0;
}

QString SeriesOverviewModel::panelCount() const
{
    if (!showsPanelCount())
        return {};
    // Same numbers: "3 de 10 vistos".
    return QString::number(watched()) + u' ' + L("de") + u' ' + QString::number(episodeCount()) + u' ' + L("vistos");
}

bool SeriesOverviewModel::panelCountComplete() const
{
    // True only when every episode is watched, for example 10 of 10. It is never true for an empty
    // season, because showsPanelCount needs at least one episode.
    return showsPanelCount() && watched() == episodeCount();
}

QStringList SeriesOverviewModel::seasonNames() const
{
    QStringList names;
    if (m_page)
        for (const Season &season : m_page->seasons())
            names.append(season.name);
    return names;
}

int SeriesOverviewModel::pickerIndex() const
{
    // -1 means there are no seasons. With no selection, or a selected ID that no season has, the
    // result falls back to 0, the first season.
    if (!m_page || m_page->seasons().isEmpty())
        return -1;
    const std::optional<QString> &chosen = m_page->selectedSeasonID();
    if (!chosen)
        return 0;
    const QList<Season> &seasons = m_page->seasons();
    for (qsizetype i = 0; i < seasons.size(); ++i)
        if (seasons.at(i).id == *chosen)
            return int(i);
    return 0;
}

bool SeriesOverviewModel::showsSeriesPlay() const
{
    // Offered only when the panel delivered no seasons and the page can build a request for the
    // series' own stream.
    return m_page && !m_page->hasSeasons() && m_page->seriesRequest().has_value();
}

void SeriesOverviewModel::play()
{
    if (!m_page)
        return;
    // Does nothing when there is no next episode.
    if (const std::optional<Episode> next = m_page->siguiente())
        m_page->play(*next);
}

void SeriesOverviewModel::toggleWatchLater()
{
    if (m_store && m_page && m_page->item())
        m_store->toggleWatchLater(*m_page->item());
}

void SeriesOverviewModel::toggleFavorite()
{
    if (m_store && m_page && m_page->item())
        m_store->toggleFavorite(*m_page->item());
}

void SeriesOverviewModel::pickSeason(int index)
{
    // Out-of-range indexes, including the picker's -1, are ignored.
    if (!m_page || index < 0 || index >= m_page->seasons().size())
        return;
    m_page->selectSeason(m_page->seasons().at(index).id);
}

namespace {

// Searches only the selected season, so an ID from another season yields nothing and the menu
// actions below do nothing.
std::optional<Episode> episodeIn(const SeriesDetailModel *page, const QString &id)
{
    const std::optional<Season> season = page ? page->selectedSeason() : std::nullopt;
    if (!season)
        return std::nullopt;
    for (const Episode &episode : season->episodes)
        if (episode.id == id)
            return episode;
    return std::nullopt;
}

} // namespace

QString SeriesOverviewModel::watchedEntry(const QString &episodeID) const
{
    const std::optional<Episode> episode = episodeIn(m_page, episodeID);
    // The watched state is looked up by the episode's episodeID field, not by the id used to find
    // it.
    const bool watched = episode && m_store && m_store->isWatchedEpisode(episode->episodeID);
    return watched ? L("Marcar como no visto") : L("Marcar como visto");
}

void SeriesOverviewModel::toggleWatched(const QString &episodeID)
{
    if (const std::optional<Episode> episode = episodeIn(m_page, episodeID); episode && m_store)
        m_store->toggleWatchedEpisode(episode->episodeID);
}

void SeriesOverviewModel::markPrevious(const QString &episodeID)
{
    // The page does the marking, so its own signals bump this model.
    if (const std::optional<Episode> episode = episodeIn(m_page, episodeID))
        m_page->markPrevious(*episode);
}
