#pragma once

#include "app/shell/TopBarLayout.h"
#include "model/AppSection.h"
#include "model/Playlist.h"
#include "store/StoreTimer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppStore;

// Everything the top bar shows and does, read from the store: the section tabs, the library menu,
// the downloads badge, the action buttons, the playlist menu, the search button and the width
// choices. The bar binds to it; it keeps only the search popover's state of its own.
class TopBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Each entry: section, title, symbol, selected.
    Q_PROPERTY(QVariantList tabs READ tabsForView NOTIFY changed)
    Q_PROPERTY(bool systemLocked READ systemLocked NOTIFY changed)
    Q_PROPERTY(QString libraryTitle READ libraryTitle NOTIFY changed)
    Q_PROPERTY(bool librarySelected READ librarySelected NOTIFY changed)
    // Each entry: section, title (with its count), symbol.
    Q_PROPERTY(QVariantList libraryEntries READ libraryEntriesForView NOTIFY changed)
    Q_PROPERTY(QString downloadsTitle READ downloadsTitle NOTIFY changed)
    Q_PROPERTY(bool downloadsSelected READ downloadsSelected NOTIFY changed)
    Q_PROPERTY(QString downloadsBadge READ downloadsBadge NOTIFY changed)
    // Each entry: kind, symbol, help, prominent, selected, locked, enabled.
    Q_PROPERTY(QVariantList actions READ actionsForView NOTIFY changed)
    Q_PROPERTY(QString playlistLabel READ playlistLabel NOTIFY changed)
    // Each entry: name, symbol.
    Q_PROPERTY(QVariantList playlistEntries READ playlistEntriesForView NOTIFY changed)
    Q_PROPERTY(QString brandHelp READ brandHelp NOTIFY changed)
    Q_PROPERTY(bool searchable READ searchable NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(QString searchHelp READ searchHelp NOTIFY changed)
    Q_PROPERTY(bool searchPopover READ searchPopover WRITE setSearchPopover NOTIFY searchPopoverChanged)

public:
    static constexpr std::chrono::milliseconds popoverFocusDelay { 50 };

    // One round button of the trailing row, or the playlist menu (kind "playlistMenu").
    struct Action
    {
        QString kind;
        QString symbol;
        QString help;
        bool prominent = false;
        bool selected = false;
        bool locked = false;
        bool enabled = true;

        bool operator==(const Action &) const = default;
    };

    // Reads the application's store, with real timers.
    explicit TopBarModel(QObject *parent = nullptr);
    TopBarModel(AppStore *store, StoreTimerFactory timers, QObject *parent = nullptr);
    ~TopBarModel() override;

    // --- Rules ---------------------------------------------------------------------------------

    // home, live, movies, series, and radio when the selected catalogue holds radio stations.
    static QList<AppSection> tabs(const AppStore &store);
    // The sections of the library menu, in its order.
    static QList<AppSection> librarySections();
    // A library entry's text: the title, and two spaces and the count in brackets when above 0.
    static QString menuTitle(const AppStore &store, AppSection section);
    // The library menu's label in `current`: that section's title inside the library, else "Mi lista".
    static QString libraryLabel(AppSection current);
    // A badge's text: nothing below 1, the number up to 99, "99+" above.
    static QString badgeText(int count);
    static QList<Action> actions(AppSection section, int playlistCount, bool busy, bool locked);
    static QString playlistSymbol(PlaylistKind kind);
    static QString searchHelp(const QString &searchText);

    // --- For the bar ---------------------------------------------------------------------------

    QVariantList tabsForView() const;
    bool systemLocked() const;
    QString libraryTitle() const;
    bool librarySelected() const;
    QVariantList libraryEntriesForView() const;
    QString downloadsTitle() const;
    bool downloadsSelected() const;
    QString downloadsBadge() const;
    QVariantList actionsForView() const;
    QString playlistLabel() const;
    QVariantList playlistEntriesForView() const;
    QString brandHelp() const;
    bool searchable() const;
    bool searching() const;
    QString searchHelp() const;
    bool searchPopover() const { return m_searchPopover; }
    void setSearchPopover(bool open);

    // Goes to a section by its raw name, through the PIN when it is locked.
    Q_INVOKABLE void go(const QString &section);
    // Runs a trailing button by its kind.
    Q_INVOKABLE void runAction(const QString &kind);
    // Makes the playlist at `index` the selected one (again, when it already is).
    Q_INVOKABLE void choosePlaylist(int index);
    Q_INVOKABLE void toggleSearchPopover() { setSearchPopover(!m_searchPopover); }
    // The popover is on screen: its field takes the focus a moment later.
    Q_INVOKABLE void popoverShown();
    // Return in the popover's field: it closes, the text stays.
    Q_INVOKABLE void submitPopover() { setSearchPopover(false); }
    // The width choices for a bar of `bar` pixels: { compactTabs: bool, area: 0 | 1 | 2 } (the
    // clock and the field, one of them, the button or nothing).
    Q_INVOKABLE static QVariantMap layout(double bar, double brand, double regularTabs, double compactTabs, double clock,
        double field, double trailing, bool searchable);

Q_SIGNALS:
    void changed();
    void searchPopoverChanged();
    // The search field (in the bar, or in the open popover) should take the keyboard focus.
    void focusSearchField();
    // The add button asks the main window to open the editor for a new playlist.
    void newPlaylistRequested();

private:
    void watch();
    void focusSearchRequested();

    QPointer<AppStore> m_store;
    StoreTimerFactory m_timers;
    std::unique_ptr<StoreTimer> m_focusTimer;
    bool m_searchPopover = false;
};
