#pragma once

#include "app/shell/TopBarLayout.h"
#include "model/AppSection.h"
#include "model/Playlist.h"
#include "foundation/StoreTimer.h"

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

    // Each entry: section, title, symbol.
    Q_PROPERTY(QVariantList tabs READ tabsForView NOTIFY tabsChanged)
    // The section shown now, by its raw name: the tab (or the menu) of that section is selected.
    Q_PROPERTY(QString currentSection READ currentSection NOTIFY tabsChanged)
    Q_PROPERTY(bool systemLocked READ systemLocked NOTIFY actionsChanged)
    Q_PROPERTY(QString libraryTitle READ libraryTitle NOTIFY libraryChanged)
    Q_PROPERTY(bool librarySelected READ librarySelected NOTIFY libraryChanged)
    // Each entry: section, title (with its count), symbol.
    Q_PROPERTY(QVariantList libraryEntries READ libraryEntriesForView NOTIFY libraryChanged)
    Q_PROPERTY(QString downloadsTitle READ downloadsTitle NOTIFY downloadsChanged)
    Q_PROPERTY(bool downloadsSelected READ downloadsSelected NOTIFY downloadsChanged)
    Q_PROPERTY(QString downloadsBadge READ downloadsBadge NOTIFY downloadsChanged)
    // The round buttons after the playlist menu. Each entry: kind, symbol, help, prominent,
    // selected, locked, enabled.
    Q_PROPERTY(QVariantList actions READ actionsForView NOTIFY actionsChanged)
    Q_PROPERTY(bool showsPlaylistMenu READ showsPlaylistMenu NOTIFY actionsChanged)
    Q_PROPERTY(QString playlistMenuHelp READ playlistMenuHelp NOTIFY actionsChanged)
    Q_PROPERTY(QString playlistLabel READ playlistLabel NOTIFY playlistsChanged)
    // Each entry: name, symbol.
    Q_PROPERTY(QVariantList playlistEntries READ playlistEntriesForView NOTIFY playlistsChanged)
    Q_PROPERTY(QString brandHelp READ brandHelp NOTIFY playlistsChanged)
    Q_PROPERTY(bool searchable READ searchable NOTIFY searchChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    Q_PROPERTY(QString searchHelp READ searchHelp NOTIFY searchChanged)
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

    // --- For the bar (what was worked out at the store's last change) ------------------------

    QVariantList tabsForView() const { return m_view.tabs; }
    QString currentSection() const { return m_view.currentSection; }
    bool systemLocked() const { return m_view.systemLocked; }
    QString libraryTitle() const { return m_view.libraryTitle; }
    bool librarySelected() const { return m_view.librarySelected; }
    QVariantList libraryEntriesForView() const { return m_view.libraryEntries; }
    QString downloadsTitle() const { return m_view.downloadsTitle; }
    bool downloadsSelected() const { return m_view.downloadsSelected; }
    QString downloadsBadge() const { return m_view.downloadsBadge; }
    QVariantList actionsForView() const { return m_view.actions; }
    bool showsPlaylistMenu() const { return m_view.showsPlaylistMenu; }
    QString playlistMenuHelp() const { return m_view.playlistMenuHelp; }
    QString playlistLabel() const { return m_view.playlistLabel; }
    QVariantList playlistEntriesForView() const { return m_view.playlistEntries; }
    QString brandHelp() const { return m_view.brandHelp; }
    bool searchable() const { return m_view.searchable; }
    bool searching() const { return m_view.searching; }
    QString searchHelp() const { return m_view.searchHelp; }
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
    // Each group of properties is announced only when one of its values really changed, so that
    // the bar keeps its items (and an open menu) while the store changes other things.
    void tabsChanged();
    void libraryChanged();
    void downloadsChanged();
    void actionsChanged();
    void playlistsChanged();
    void searchChanged();
    void searchPopoverChanged();
    // The search field (in the bar, or in the open popover) should take the keyboard focus.
    void focusSearchField();
    // The add button asks the main window to open the editor for a new playlist.
    void newPlaylistRequested();

private:
    // Everything the bar shows, as worked out from the store.
    struct View
    {
        QVariantList tabs;
        QString currentSection;
        bool systemLocked = false;
        QString libraryTitle;
        bool librarySelected = false;
        QVariantList libraryEntries;
        QString downloadsTitle;
        bool downloadsSelected = false;
        QString downloadsBadge;
        QVariantList actions;
        bool showsPlaylistMenu = false;
        QString playlistMenuHelp;
        QString playlistLabel;
        QVariantList playlistEntries;
        QString brandHelp;
        bool searchable = false;
        bool searching = false;
        QString searchHelp;
    };

    View workOut() const;
    // Works the view out again and announces the groups that changed.
    void update();
    void watch();
    void focusSearchRequested();

    QPointer<AppStore> m_store;
    StoreTimerFactory m_timers;
    std::unique_ptr<StoreTimer> m_focusTimer;
    bool m_searchPopover = false;
    View m_view;
};
