#include "store/AppStore.h"

#include "store/SearchText.h"

FoldedIndex AppStore::makeFolded(const PlaylistContent &content)
{
    FoldedIndex index;
    for (MediaKind kind : allMediaKinds()) {
        const QString key = mediaKindRaw(kind);
        const auto items = content.itemsByKind.constFind(key);
        if (items == content.itemsByKind.cend() || items->isEmpty())
            continue;
        QStringList names;
        names.reserve(items->size());
        for (const MediaItem &item : *items)
            names.append(SearchText::fold(item.name));
        index.insert(key, std::move(names));
    }
    return index;
}

XtreamResult<XtreamClient> AppStore::client(const Playlist &playlist)
{
    const std::optional<QUrl> base = XtreamClient::normalizedServerURL(playlist.serverURL);
    if (!base)
        return XtreamError::badServerURL();
    return XtreamClient(XtreamCredentials{*base, playlist.username, password(playlist)}, m_settings.userAgent);
}
