#pragma once

#include "model/MediaItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// One card of a home row: what it shows and what it opens.
struct HomeCard
{
    // The item's or the download record's identifier: the card's identity in its row.
    QString key;
    QString title;
    QString subtitle;
    QUrl art;
    // Fraction watched, 0 to 1.
    double progress = 0;
    QString badge;
    // What the card opens; for a download, the engine's entry of the record.
    MediaItem item;
    // Opening it asks the detail page to start playing.
    bool autoplay = false;
    // The download record behind the card; empty for the other rows.
    QString recordID;

    bool operator==(const HomeCard &) const = default;
};

// The cards of one home row with its heading. Cards change by key: a card that stays keeps its
// row (and its delegate), one whose data changed is updated in place, new ones are inserted and
// gone ones removed; the model is never reset.
class HomeRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString title READ title NOTIFY headingChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY headingChanged)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY headingChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        ArtRole,
        ProgressRole,
        BadgeRole,
        ItemRole,
        AutoplayRole,
        RecordIDRole,
    };

    explicit HomeRowModel(QObject *parent = nullptr);

    const QList<HomeCard> &cards() const { return m_cards; }
    void setCards(const QList<HomeCard> &cards);
    int count() const { return int(m_cards.size()); }

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    QString actionTitle() const { return m_actionTitle; }
    void setHeading(const QString &title, const QString &detail, const QString &actionTitle);

    // The card's press; the home view model decides what it does.
    Q_INVOKABLE void activate(int row);
    // The row's link.
    Q_INVOKABLE void follow();
    // The card's context menu entry (the first row only).
    Q_INVOKABLE void remove(int row);

    std::function<void(const HomeCard &)> onActivate;
    std::function<void()> onFollow;
    std::function<void(const HomeCard &)> onRemove;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void headingChanged();

private:
    QList<HomeCard> m_cards;
    QString m_title;
    QString m_detail;
    QString m_actionTitle;
};
