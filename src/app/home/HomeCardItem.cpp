/*
 * Exposes a single optional MediaItem to QML and derives the card's name, logo, initials,
 * placeholder symbol and year from it; every derived property reads the item afresh and shares the
 * one `changed` signal.
 */
#include "HomeCardItem.h"

#include "HomeCards.h"
#include "metadata/CastParser.h"
#include "metadata/YearBadgeYear.h"

void HomeCardItem::setItem(const std::optional<MediaItem> &item)
{
    if (m_item == item)
        return;
    m_item = item;
    Q_EMIT changed();
}

QVariant HomeCardItem::itemValue() const
{
    return m_item ? QVariant::fromValue(*m_item) : QVariant();
}

// A QVariant of any other type, including undefined, clears the item.
void HomeCardItem::setItemValue(const QVariant &value)
{
    setItem(value.metaType() == QMetaType::fromType<MediaItem>() ? std::optional(value.value<MediaItem>()) : std::nullopt);
}

QString HomeCardItem::name() const
{
    return m_item ? m_item->name.toString() : QString();
}

QUrl HomeCardItem::logo() const
{
    return m_item && m_item->logo ? m_item->logo->url() : QUrl();
}

QString HomeCardItem::initials() const
{
    return CastParser::initials(name());
}

QString HomeCardItem::posterSymbol() const
{
    // With no item the movie symbol is shown.
    return HomeCards::posterSymbol(m_item ? m_item->kind : MediaKind::movie);
}

QString HomeCardItem::year() const
{
    return m_item ? YearBadge::year(*m_item).value_or(QString()) : QString();
}
