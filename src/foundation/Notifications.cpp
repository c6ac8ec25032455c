#include "foundation/Notifications.h"

Notifications &Notifications::instance()
{
    static Notifications hub;
    return hub;
}

void Notifications::post(const QString &name)
{
    if (name == QLatin1String(addPlaylistRequestedName))
        Q_EMIT addPlaylistRequested();
    else if (name == QLatin1String(refreshRequestedName))
        Q_EMIT refreshRequested();
    else if (name == QLatin1String(focusSearchRequestedName))
        Q_EMIT focusSearchRequested();
    else if (name == QLatin1String(showDownloadsRequestedName))
        Q_EMIT showDownloadsRequested();
    Q_EMIT posted(name);
}
