#include "store/CatalogueLookup.h"

std::shared_ptr<const CatalogueLookup> CatalogueLookup::build(const PlaylistContent &content)
{
    auto lookup = std::make_shared<CatalogueLookup>();
    qsizetype total = 0;
    for (MediaKind kind : allMediaKinds()) {
        lookup->m_itemsByKind.append(content.items(kind));
        total += lookup->m_itemsByKind.constLast().size();
    }
    lookup->m_byID.reserve(total);
    for (const QList<MediaItem> &items : std::as_const(lookup->m_itemsByKind))
        for (const MediaItem &item : items)
            lookup->m_byID.insert(item.id, &item);
    const QList<MediaItem> &series = lookup->m_itemsByKind.at(allMediaKinds().indexOf(MediaKind::series));
    lookup->m_seriesByName.reserve(series.size());
    for (const MediaItem &item : series)
        lookup->m_seriesByName.insert(item.name.toLower(), &item);
    return lookup;
}

bool CatalogueLookup::describes(const PlaylistContent &content) const
{
    const QList<MediaKind> kinds = allMediaKinds();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QList<MediaItem> current = content.items(kinds.at(i));
        const QList<MediaItem> &kept = m_itemsByKind.at(i);
        if (current.size() != kept.size() || current.constData() != kept.constData())
            return false;
    }
    return true;
}
