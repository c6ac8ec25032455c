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

    static Notifications &instance();

    // Posts a notification by its name; an unknown name only reaches `posted`.
    Q_INVOKABLE void post(const QString &name);

Q_SIGNALS:
    void addPlaylistRequested();
    void refreshRequested();
    void focusSearchRequested();
    void posted(const QString &name);

private:
    Notifications() = default;
};
