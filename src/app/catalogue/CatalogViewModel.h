#pragma once

#include "model/AppSection.h"
#include "model/MediaItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppStore;

// What the catalogue grid of a section shows around its cards: the multi-view stage above live
// and radio grids, the genre banner, the empty or loading panel, the footer of a cut list, the
// column widths and the cards' context menu. Everything is worked out from the store's state
// whenever it changes; the screen keeps nothing of its own.
class CatalogViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLiveSection READ isLiveSection NOTIFY changed)
    Q_PROPERTY(bool showsStage READ showsStage NOTIFY changed)
    // The stage takes the whole screen: no banner, grid or panel.
    Q_PROPERTY(bool stageExpanded READ stageExpanded NOTIFY changed)
    Q_PROPERTY(int stageSidePadding READ stageSidePadding NOTIFY changed)
    Q_PROPERTY(int stageTopPadding READ stageTopPadding CONSTANT)
    Q_PROPERTY(int stageBottomPadding READ stageBottomPadding NOTIFY changed)
    Q_PROPERTY(bool showsBanner READ showsBanner NOTIFY changed)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY changed)
    Q_PROPERTY(QString bannerCount READ bannerCount NOTIFY changed)
    Q_PROPERTY(bool showsGrid READ showsGrid NOTIFY changed)
    // "genre", "loading", "search", "section"; empty while the panel is not shown.
    Q_PROPERTY(QString emptyCase READ emptyCase NOTIFY changed)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY changed)
    // Empty when the list is not cut.
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    Q_PROPERTY(int minColumnWidth READ minColumnWidth NOTIFY changed)
    Q_PROPERTY(int maxColumnWidth READ maxColumnWidth NOTIFY changed)
    // One height for every cell: the tallest kind of card in the list, with the row spacing.
    Q_PROPERTY(int cellHeight READ cellHeight NOTIFY changed)

public:
    static constexpr int columnSpacing = 13;
    static constexpr int rowSpacing = 14;
    static constexpr int gridSidePadding = 24;
    static constexpr int tallCardHeight = 237;
    static constexpr int shortCardHeight = 141;

    // One entry of a card's context menu.
    struct MenuEntry
    {
        // "forget", "favorite", "playNext" or "openInWindow".
        QString action;
        QString title;
        bool destructive = false;
        bool dividerAfter = false;

        bool operator==(const MenuEntry &) const = default;
    };

    explicit CatalogViewModel(QObject *parent = nullptr);
    explicit CatalogViewModel(AppStore *store, QObject *parent = nullptr);

    // As many columns of `minimum` to `maximum` as fit in `width` with `spacing` between them; at
    // least one.
    static int columnCount(double width, int minimum, int maximum, int spacing = columnSpacing);
    // The width of each of those columns: the space shared out, no wider than `maximum`.
    static double columnWidth(double width, int minimum, int maximum, int spacing = columnSpacing);
    // Every word with its first letter in upper case and the rest in lower case (Spanish rules).
    static QString titleCased(const QString &text);
    // The context menu of an item in a section; `hasRequest` is whether a player request can be
    // made for it.
    static QList<MenuEntry> menuEntries(AppSection section, const MediaItem &item, bool isFavorite, bool hasRequest);

    bool isLiveSection() const;
    bool showsStage() const;
    bool stageExpanded() const;
    int stageSidePadding() const;
    int stageTopPadding() const { return 4; }
    int stageBottomPadding() const;
    bool showsBanner() const;
    QString bannerTitle() const;
    QString bannerCount() const;
    bool showsGrid() const;
    QString emptyCase() const;
    QString emptySymbol() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString loadingText() const;
    QString footer() const;
    int minColumnWidth() const;
    int maxColumnWidth() const;
    int cellHeight() const;

    Q_INVOKABLE int columns(double width) const;
    Q_INVOKABLE double cellWidth(double width) const;
    // The placeholder stage's height for a screen of `width` x `height`.
    Q_INVOKABLE double stageHeight(double width, double height) const;

    // The menu of the card at `row` as the store stands now: a list of {action, title,
    // destructive, dividerAfter}.
    Q_INVOKABLE QVariantList menuFor(int row) const;
    Q_INVOKABLE void trigger(int row, const QString &action);
    // The request that "Abrir en una ventana nueva" opens for the card at `row`, with the address
    // of a finished download when there is one; undefined when none can be made.
    Q_INVOKABLE QVariant windowRequest(int row) const;
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void clearGenre();

Q_SIGNALS:
    void changed();

private:
    std::optional<MediaItem> itemAt(int row) const;
    bool hasItems() const;

    QPointer<AppStore> m_store;
};
