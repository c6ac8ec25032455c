#pragma once

#include "SearchHitList.h"

#include "foundation/StoreTimer.h"
#include "model/AppSettings.h"
#include "store/GlobalSearch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppStore;

// One block of the results: movies or series, with its total and the note on the titles not shown.
class SearchBlock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Blocks come from GlobalSearchModel.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    // Empty when every match is shown.
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(SearchHitList *rows READ rows CONSTANT)
public:
    explicit SearchBlock(QObject *parent = nullptr);

    bool shown() const { return m_rows->count() > 0; }
    QString title() const { return m_title; }
    int total() const { return m_total; }
    QString note() const { return m_note; }
    SearchHitList *rows() const { return m_rows; }

    void set(const QString &title, int total, const QString &note, QList<SearchHitList::Row> rows);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    int m_total = 0;
    QString m_note;
    SearchHitList *m_rows;
};

// What the global search shows for a query typed on the home screen: a hint while the query is
// too short, a spinner before the first answer, the blocks of movies and series, or the
// no-results view with suggestions. A query is searched once it stays unchanged for 180 ms; the
// last answer stays on screen until the next one arrives.
class GlobalSearchModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The query as typed, untrimmed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // "hint", "progress", "blocks" or "none".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(SearchBlock *first READ first CONSTANT)
    Q_PROPERTY(SearchBlock *second READ second CONSTANT)
    Q_PROPERTY(QString noResultsTitle READ noResultsTitle NOTIFY changed)
    Q_PROPERTY(SearchHitList *suggestions READ suggestions CONSTANT)

public:
    using Search = std::function<GlobalSearchResult(const QString &query, int limit)>;
    // The rating of a title in the metadata service's memory, if any.
    using RatingLookup = std::function<std::optional<double>(const MediaItem &item)>;

    static constexpr int limit = 30;
    static constexpr std::chrono::milliseconds delay { 180 };

    // Where instances made by QML take their timers; tests give manual ones.
    static StoreTimerFactory &timerSource();

    explicit GlobalSearchModel(QObject *parent = nullptr);
    GlobalSearchModel(AppStore *store, StoreTimerFactory timers, Search search, RatingLookup rating, QObject *parent = nullptr);
    ~GlobalSearchModel() override;

    // Which block comes first: the series when their best score is lower (better) than the
    // movies' best; an empty list counts as 9.
    static bool seriesFirst(const GlobalSearchResult &result);
    // The note under a block showing `shown` of `total` matches; empty when nothing is left out.
    static QString overflowNote(int shown, int total);
    // The first three suggested movies, then the first three suggested series.
    static QList<MediaItem> suggestions(const QList<MediaItem> &movies, const QList<MediaItem> &series);
    // The first four characters of the entry's year when they are four digits.
    static std::optional<QString> year(const MediaItem &item);
    // The entry's own rating when above 0, else the remembered metadata rating when above 0.
    static std::optional<double> rating(const MediaItem &item, const RatingLookup &lookup);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString phase() const;
    SearchBlock *first() const { return m_first; }
    SearchBlock *second() const { return m_second; }
    QString noResultsTitle() const;
    SearchHitList *suggestions() const { return m_suggestions; }
    // The query whose answer is shown; none before the first answer.
    std::optional<QString> searched() const { return m_searched; }
    const GlobalSearchResult &result() const { return m_result; }

    // As many columns of rows at least 380 wide as fit in `width`, 12 apart; at least one.
    Q_INVOKABLE static int columns(double width);
    Q_INVOKABLE static double rowWidth(double width);

    // The row's title opens through the store: a movie or a series shows its detail screen.
    Q_INVOKABLE void openInStore(const QVariant &item);

Q_SIGNALS:
    void queryChanged();
    void changed();

private:
    void settle();
    void rebuild();
    SearchHitList::Row rowOf(const MediaItem &item) const;

    QPointer<AppStore> m_store;
    Search m_search;
    RatingLookup m_rating;
    std::unique_ptr<StoreTimer> m_timer;
    QString m_query;
    quint64 m_generation = 0;
    quint64 m_waitingFor = 0;
    GlobalSearchResult m_result;
    std::optional<QString> m_searched;
    SearchBlock *m_first;
    SearchBlock *m_second;
    SearchHitList *m_suggestions;
};
