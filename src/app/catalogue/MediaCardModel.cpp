/*
 * View model for one catalogue card. It holds an optional MediaItem and derives the card's text,
 * badges, favourite state and on-air programme from that item, the application store and an EPG
 * guide. Favourite changes, language changes and guide revisions all funnel into one changed()
 * signal. appear() and disappear() bracket the card's time on screen: appear asks the guide for
 * the item's key, and disappear abandons it. setItem and setGuide replay that pair, so the request
 * always matches the current item and guide.
 */
#include "MediaCardModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "metadata/YearBadgeYear.h"
#include "store/AppStore.h"

namespace {

QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

MediaCardModel::MediaCardModel(QObject *parent)
    : QObject(parent)
{
    // The guide is set first so that guide() is never null in later getters.
    setGuide(&EPGStore::shared());
    connect(&NabrioApp::store(), &AppStore::favoritesChanged, this, &MediaCardModel::changed);
    connect(&NabrioApp::store(), &AppStore::languageRevisionChanged, this, &MediaCardModel::changed);
}

MediaCardModel::~MediaCardModel()
{
    // A card destroyed while still holding a request releases it, so the guide is not left with
    // the request.
    if (m_requested && m_guide)
        guide().abandonar(m_requested);
}

void MediaCardModel::setGuide(EPGStore *guide)
{
    const bool wasOnScreen = m_onScreen;
    // The request is abandoned on the old guide before the switch and renewed on the new one.
    if (wasOnScreen)
        disappear();
    // Only the previous guide's connection is dropped; the store connections stay.
    disconnect(m_guideConnection);
    m_guide = guide;
    m_guideConnection = connect(m_guide, &EPGStore::revisionChanged, this, &MediaCardModel::changed);
    if (wasOnScreen)
        appear();
    Q_EMIT changed();
}

QString MediaCardModel::initialsOf(const QString &name)
{
    QString letters;
    QString part;
    // take keeps a part's first character only when the part has two characters or more, and only
    // until two are kept: "Canal 24 Horas" gives "C2", and "A Tres" gives "T".
    auto take = [&] {
        if (part.size() >= 2 && letters.size() < 2)
            letters.append(part.at(0));
        part.clear();
    };
    for (QChar c : name) {
        if (c.isLetterOrNumber())
            part.append(c);
        else
            take();
    }
    take();
    return letters.toUpper();
}

void MediaCardModel::setItem(const std::optional<MediaItem> &item)
{
    // Setting the same item again changes nothing and emits no signal.
    if (m_item == item)
        return;
    // A reused card withdraws the old channel's request and asks for the new one.
    const bool onScreen = m_onScreen;
    if (onScreen)
        disappear();
    m_item = item;
    if (onScreen)
        appear();
    Q_EMIT changed();
}

QVariant MediaCardModel::itemValue() const
{
    return m_item ? QVariant::fromValue(*m_item) : QVariant();
}

void MediaCardModel::setItemValue(const QVariant &value)
{
    // Anything that is not a MediaItem, undefined included, clears the item.
    setItem(value.metaType() == QMetaType::fromType<MediaItem>() ? std::optional(value.value<MediaItem>()) : std::nullopt);
}

QString MediaCardModel::name() const
{
    return m_item ? m_item->name.toString() : QString();
}

bool MediaCardModel::tall() const
{
    return m_item && !isLiveStream(m_item->kind);
}

bool MediaCardModel::liveStream() const
{
    return m_item && isLiveStream(m_item->kind);
}

QUrl MediaCardModel::logo() const
{
    return m_item && m_item->logo ? m_item->logo->url() : QUrl();
}

QString MediaCardModel::fallbackSymbol() const
{
    // With no item the card is treated like a live channel, which matches the symbol returned
    // after the switch.
    switch (m_item ? m_item->kind : MediaKind::live) {
    case MediaKind::movie:
        return QStringLiteral("film.fill");
    case MediaKind::series:
        return QStringLiteral("rectangle.stack.fill");
    case MediaKind::live:
        return QStringLiteral("play.tv.fill");
    case MediaKind::radio:
        return QStringLiteral("dot.radiowaves.left.and.right");
    }
    return QStringLiteral("play.tv.fill");
}

QString MediaCardModel::initials() const
{
    return initialsOf(name());
}

QVariant MediaCardModel::posterFallback() const
{
    return tall() ? itemValue() : QVariant();
}

QString MediaCardModel::qualityTag() const
{
    return m_item ? orEmpty(m_item->qualityTag()) : QString();
}

QString MediaCardModel::year() const
{
    return m_item ? orEmpty(YearBadge::year(*m_item)) : QString();
}

bool MediaCardModel::favorite() const
{
    return m_item && NabrioApp::store().isFavorite(*m_item);
}

QString MediaCardModel::favoriteToolTip() const
{
    return favorite() ? L("Quitar de favoritos") : L("Agregar a favoritos");
}

std::optional<EPGEntry> MediaCardModel::programme() const
{
    if (!m_item)
        return std::nullopt;
    // The programme is looked up in the guide by the item's key; an empty result means the card is
    // off air.
    return guide().actual(guide().clave(*m_item));
}

bool MediaCardModel::onAir() const
{
    return programme().has_value();
}

QString MediaCardModel::onAirToolTip() const
{
    const std::optional<EPGEntry> now = programme();
    if (!now)
        return {};
    return L("Ahora:") + QLatin1Char(' ') + now->title + QStringLiteral(" · ") + EPGStore::hora(now->start) + QStringLiteral("–")
        + EPGStore::hora(now->end);
}

double MediaCardModel::progress() const
{
    const std::optional<EPGEntry> now = programme();
    // Progress is measured against the guide's own clock, and is 0 when nothing is on air.
    return now ? EPGStore::progreso(*now, guide().ahora()) : 0.0;
}

QString MediaCardModel::secondLine() const
{
    if (const std::optional<EPGEntry> now = programme())
        return now->title;
    if (!m_item)
        return {};
    // An empty group title hides the line; only a missing one falls back to the genre.
    if (m_item->group->groupTitle)
        return *m_item->group->groupTitle;
    return orEmpty(m_item->details->genre);
}

void MediaCardModel::appear()
{
    m_onScreen = true;
    // With no item the requested key is empty, and that empty key is still handed to the guide.
    m_requested = m_item ? guide().clave(*m_item) : std::nullopt;
    guide().solicitar(m_requested, false);
}

void MediaCardModel::disappear()
{
    m_onScreen = false;
    // The key is reset after abandoning, so a later disappear or the destructor cannot release it
    // twice.
    guide().abandonar(m_requested);
    m_requested.reset();
}

void MediaCardModel::toggleFavorite()
{
    if (m_item)
        NabrioApp::store().toggleFavorite(*m_item);
}
