#pragma once

#include <QObject>
#include <QString>

// The application-wide hub through which menu commands reach the windows.
class Notifications : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *addPlaylistRequestedName = "NabrioIPTVPlayer.addPlaylist";
    static constexpr const char *refreshRequestedName = "NabrioIPTVPlayer.refresh";
    static constexpr const char *focusSearchRequestedName = "NabrioIPTVPlayer.focusSearch";
    static constexpr const char *showDownloadsRequestedName = "nabrio.showDownloadsRequested";

    static Notifications &instance();

    // Posts a notification by its name; an unknown name only reaches `posted`.
    Q_INVOKABLE void post(const QString &name);

    // A menu of the program opened or closed (windows that hide their controls wait for it).
    Q_INVOKABLE void noteMenuOpened() { Q_EMIT menuOpened(); }
    Q_INVOKABLE void noteMenuClosed() { Q_EMIT menuClosed(); }
    // A window of the program entered or left full screen.
    Q_INVOKABLE void noteFullScreen(bool entered)
    {
        if (entered)
            Q_EMIT windowEnteredFullScreen();
        else
            Q_EMIT windowExitedFullScreen();
    }

Q_SIGNALS:
    void addPlaylistRequested();
    void refreshRequested();
    void focusSearchRequested();
    void showDownloadsRequested();
    void posted(const QString &name);
    void menuOpened();
    void menuClosed();
    void windowEnteredFullScreen();
    void windowExitedFullScreen();

private:
    Notifications() = default;
};
