#pragma once

#include "EpisodeFacts.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The episodes of the season the series page shows, one row each, for both the large rows of the
// overview and the compact rows beside the player. Rows are worked out when read; a change of
// marks, history or TMDB data updates them in place, and only another season resets the list.
class EpisodeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the series page")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        EpisodeIDRole = Qt::UserRole + 1,
        NumberRole,
        TitleRole,
        // The title as delivered (the compact row's tooltip).
        DeliveredTitleRole,
        PlotRole,
        ShowsPlotRole,
        ClockRole,
        MetaRole,
        ArtRole,
        IsWatchedRole,
        IsPendingRole,
        IsPlayingRole,
        ProgressRole,
        ShowsProgressBarRole,
        ProgressFillRole,
        ShowsResumeBarRole,
        ShowsCompactPillRole,
        TitleSecondaryRole,
        RequestRole,
    };

    explicit EpisodeListModel(const EpisodeFactsSource *source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Episode> &episodes() const { return m_episodes; }
    // Another season: the list starts again.
    void reset(const QList<Episode> &episodes);
    // The same season with other facts: every row is read again.
    void refresh();

    // A row's value by role name, for tests and QML.
    Q_INVOKABLE QVariant get(int row, const QString &roleName) const;

Q_SIGNALS:
    void countChanged();

private:
    const EpisodeFactsSource *m_source;
    QList<Episode> m_episodes;
};
