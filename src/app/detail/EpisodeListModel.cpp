/*
 * Exposes one season's episodes as list rows, and stores only the episodes themselves. Each read
 * asks the facts source for that episode's current facts and passes them through the row rules, so
 * nothing is cached per row and a change of facts needs only `refresh` to make views read again.
 * `reset` replaces the season, and `get` looks up a value by the role's QML name. The source is
 * dereferenced on every read without a null check, so it must outlive the model.
 */
#include "EpisodeListModel.h"

#include "EpisodeRowRules.h"

EpisodeListModel::EpisodeListModel(const EpisodeFactsSource *source, QObject *parent)
    : QAbstractListModel(parent)
    , m_source(source)
{
}

int EpisodeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_episodes.size());
}

QVariant EpisodeListModel::data(const QModelIndex &index, int role) const
{
    // A row outside the list, which a view may ask for after the list shrinks, gives an invalid
    // value.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_episodes.size())
        return {};
    const Episode &episode = m_episodes.at(index.row());
    // These roles come straight from the delivered episode and are answered before the facts are
    // built, so they cost no call to the source.
    if (role == EpisodeIDRole)
        return episode.id;
    if (role == NumberRole)
        return episode.episodeNumber;
    if (role == DeliveredTitleRole)
        return episode.title;
    if (role == ClockRole)
        return EpisodeRowRules::compactDuration(episode.durationSeconds);
    if (role == RequestRole) {
        // The request is fetched on its own because facts carry none; with no request the result
        // is an invalid QVariant, which QML sees as undefined.
        const std::optional<PlaybackRequest> request = m_source->requestFor(episode);
        return request ? QVariant::fromValue(*request) : QVariant();
    }
    // The facts are built again on every call for any of the roles below; they are not kept
    // between reads.
    const EpisodeFacts facts = m_source->facts(episode);
    switch (role) {
    case TitleRole:
        return facts.title;
    case PlotRole:
        // The plot text is returned only when the rule would show it, so a plot of blanks reads as
        // an empty string.
        return EpisodeRowRules::showsPlot(facts.enriched.plot) ? *facts.enriched.plot : QString();
    case ShowsPlotRole:
        return EpisodeRowRules::showsPlot(facts.enriched.plot);
    case MetaRole:
        return EpisodeRowRules::meta(facts.enriched.durationSeconds, facts.progress, facts.remaining).value_or(QString());
    case ArtRole:
        return facts.art ? facts.art->toString() : QString();
    case IsWatchedRole:
        return facts.isWatched;
    case IsPendingRole:
        return facts.isPending;
    case IsPlayingRole:
        return facts.isPlaying;
    case ProgressRole:
        return facts.progress;
    case ShowsProgressBarRole:
        return EpisodeRowRules::showsProgressBar(facts.isWatched, facts.progress);
    case ProgressFillRole:
        return EpisodeRowRules::progressFill(facts.isWatched, facts.progress);
    case ShowsResumeBarRole:
        return EpisodeRowRules::showsResumeBar(facts.progress);
    case ShowsCompactPillRole:
        return EpisodeRowRules::showsCompactPill(facts.isPending, facts.isPlaying);
    case TitleSecondaryRole:
        return EpisodeRowRules::compactTitleSecondary(facts.isWatched, facts.isPlaying);
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const
{
    return {
        { EpisodeIDRole, "episodeID" },
        { NumberRole, "number" },
        { TitleRole, "title" },
        { DeliveredTitleRole, "deliveredTitle" },
        { PlotRole, "plot" },
        { ShowsPlotRole, "showsPlot" },
        { ClockRole, "clock" },
        { MetaRole, "meta" },
        { ArtRole, "art" },
        { IsWatchedRole, "isWatched" },
        { IsPendingRole, "isPending" },
        { IsPlayingRole, "isPlaying" },
        { ProgressRole, "progress" },
        { ShowsProgressBarRole, "showsProgressBar" },
        { ProgressFillRole, "progressFill" },
        { ShowsResumeBarRole, "showsResumeBar" },
        { ShowsCompactPillRole, "showsCompactPill" },
        { TitleSecondaryRole, "titleSecondary" },
        { RequestRole, "request" },
    };
}

void EpisodeListModel::reset(const QList<Episode> &episodes)
{
    // The count is compared before the reset, while the old list still exists; countChanged fires
    // only when the number of rows differs, so going from 10 episodes to 10 others stays silent.
    const bool countChanges = episodes.size() != m_episodes.size();
    beginResetModel();
    m_episodes = episodes;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void EpisodeListModel::refresh()
{
    // A single dataChanged from row 0 to row n-1, naming no roles, tells views that every role of
    // every row may differ. An empty list sends nothing, because index(-1) would be invalid.
    if (!m_episodes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_episodes.size()) - 1));
}

QVariant EpisodeListModel::get(int row, const QString &roleName) const
{
    // A linear search over the role names, compared as UTF-8 bytes; an unknown name, or a row out
    // of range, yields an invalid QVariant.
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.value() == roleName.toUtf8())
            return data(index(row), it.key());
    return {};
}
