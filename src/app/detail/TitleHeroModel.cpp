/*
 * Every header property is derived on demand by facts(), a pure function of the catalogue item,
 * the TMDB record m_info, extraMeta and progress; each getter recomputes it, and the single
 * changed signal makes QML re-read them all. load() fetches the record through a Lookup. It sets
 * the cached answer at once, then the full lookup's future replaces it unless a later load has
 * bumped m_generation. restartIfIdentityChanged() runs load() only after componentComplete(), and
 * only when the item id or the key's presence differs from the last load. setInfo() hands the
 * record's cast to the attached cast section.
 */
#include "TitleHeroModel.h"

#include "CastSectionModel.h"
#include "app/Application.h"
#include "foundation/Localized.h"
#include "foundation/WhenFinished.h"
#include "metadata/CastParser.h"
#include "metadata/EpisodeTitle.h"
#include "metadata/TMDBService.h"
#include "store/AppStore.h"

#include <algorithm>

namespace {

// When set, this replaces the shared service for every header built by the QML constructor; the
// three-argument constructor takes its Lookup directly.
std::optional<TitleHeroModel::Lookup> testLookup;

TitleHeroModel::Lookup sharedLookup()
{
    if (testLookup)
        return *testLookup;
    // Each function reaches TMDBService::shared() at call time.
    return {
        [] { return TMDBService::shared().hasKey(); },
        [](const MediaItem &item) { return TMDBService::shared().cached(item); },
        [](const MediaItem &item) { return TMDBService::shared().full(item); },
    };
}

std::optional<QString> trimmedText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    // Whitespace-only text counts as absent, so the TMDB fallback takes over: "  " gives nullopt.
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

void TitleHeroModel::setLookupForTesting(std::optional<Lookup> lookup)
{
    testLookup = std::move(lookup);
}

QStringList TitleHeroModel::genreParts(const std::optional<QString> &genre)
{
    QStringList parts;
    if (!genre || genre->isEmpty())
        return parts;
    static const QRegularExpression separators(QStringLiteral("[,/|;]"));
    for (const QString &part : genre->split(separators)) {
        const QString trimmed = part.trimmed();
        // One-character fragments are dropped: "Drama / Acción, B" gives ["Drama", "Acción"].
        if (trimmed.size() >= 2)
            parts.append(trimmed);
    }
    return parts;
}

std::optional<QString> TitleHeroModel::yearPart(const std::optional<QString> &year, const std::optional<TMDBTitle> &info)
{
    // Only an empty or absent catalogue year falls back to the record's year.
    if (year && !year->isEmpty()) {
        // A year that starts with four digits is cut to them, so "2019-05-03" gives "2019"; any
        // other text is kept whole.
        if (year->size() >= 4 && std::all_of(year->cbegin(), year->cbegin() + 4, [](QChar c) { return c.isDigit(); }))
            return year->left(4);
        return *year;
    }
    return info ? info->year : std::nullopt;
}

QString TitleHeroModel::kindSymbol(MediaKind kind)
{
    switch (kind) {
    case MediaKind::live:
        return QStringLiteral("play.tv.fill");
    case MediaKind::radio:
        return QStringLiteral("dot.radiowaves.left.and.right");
    case MediaKind::movie:
        return QStringLiteral("film.fill");
    case MediaKind::series:
        return QStringLiteral("rectangle.stack.fill");
    }
    // Reached only for a value outside the listed enumerators, since every case returns.
    return QStringLiteral("film.fill");
}

TitleHeroModel::Facts TitleHeroModel::facts(
    const MediaItem &item, const std::optional<TMDBTitle> &info, const QStringList &extraMeta, double progress)
{
    Facts facts;
    // The record's backdrop takes precedence over the catalogue's.
    if (info && info->backdrop)
        facts.backdrop = *info->backdrop;
    else if (item.details->backdrop)
        facts.backdrop = item.details->backdrop->url();
    // sharp holds exactly when there is a backdrop; with only a logo, the same picture layer draws
    // it soft and the poster column shows.
    facts.sharp = facts.backdrop.has_value();
    if (facts.backdrop)
        facts.pictureAddress = facts.backdrop;
    else if (item.logo)
        facts.pictureAddress = item.logo->url();
    facts.showsPoster = !facts.backdrop && item.logo.has_value();
    facts.topMargin = facts.backdrop ? 206 : 96;

    // The catalogue plot comes first; the record's overview fills in only when that plot is absent
    // or blank.
    facts.plot = trimmedText(item.details->plot);
    if (!facts.plot && info)
        facts.plot = info->overview;

    // Non-empty record genres replace the catalogue's genre text entirely rather than merging with
    // it.
    if (info && !info->genres.isEmpty())
        facts.genres = info->genres;
    else
        facts.genres = genreParts(item.details->genre);

    facts.direccion = trimmedText(item.details->director);
    if (!facts.direccion && info && !info->directors.isEmpty())
        facts.direccion = info->directors.join(QStringLiteral(", "));

    QStringList parts;
    if (const std::optional<QString> year = yearPart(item.details->year, info))
        parts.append(*year);
    // A runtime is added only for movies whose caller passed no extraMeta. Minutes become seconds,
    // so 125 gives 7500 for EpisodeTitle::duration.
    if (extraMeta.isEmpty() && item.kind == MediaKind::movie && info && info->runtime && *info->runtime > 0)
        parts.append(EpisodeTitle::duration(double(*info->runtime) * 60).value_or(QString()));
    else
        parts.append(extraMeta);
    // Empty strings from either source are removed, so the join never leaves a stray separator.
    parts.removeAll(QString());
    if (!parts.isEmpty())
        facts.meta = parts.join(QStringLiteral("  ·  "));

    // A record rating above zero wins and is credited to TMDB. A catalogue rating leaves
    // scoreSource empty. A rating of zero counts as no score.
    if (info && info->rating && *info->rating > 0) {
        facts.score = *info->rating;
        facts.scoreSource = QStringLiteral("TMDB");
    } else if (item.rating && *item.rating > 0) {
        facts.score = *item.rating;
    }
    if (info)
        facts.votes = info->voteCount;

    if (info) {
        // A non-empty key list wins over the single key.
        if (info->trailerKeys && !info->trailerKeys->isEmpty())
            facts.trailerKeys = *info->trailerKeys;
        else if (info->trailerKey)
            facts.trailerKeys = { *info->trailerKey };
        facts.tagline = info->tagline;
    }

    // Progress of 1% or less hides the bar. The fill is clamped to the bar width: 0.5 gives 120 of
    // 240, and 1.3 gives 240.
    facts.showsProgress = progress > 0.01;
    facts.progressFill = std::clamp(progress, 0.0, 1.0) * progressBarWidth;
    return facts;
}

TitleHeroModel::TitleHeroModel(QObject *parent)
    : TitleHeroModel(sharedLookup(), &NabrioApp::store(), parent)
{
    // Made from QML: the task starts once every property is set.
    m_complete = false;
    // A key appearing or disappearing changes the identity, so the record is fetched again.
    connect(&TMDBService::shared(), &TMDBService::hasKeyChanged, this, &TitleHeroModel::restartIfIdentityChanged);
}

TitleHeroModel::TitleHeroModel(Lookup lookup, AppStore *store, QObject *parent)
    : QObject(parent)
    , m_lookup(std::move(lookup))
    , m_store(store)
{
    // Settings hold the rating scale, so a settings change must refresh ratingScale.
    if (store)
        connect(store, &AppStore::settingsChanged, this, &TitleHeroModel::changed);
}

void TitleHeroModel::componentComplete()
{
    m_complete = true;
    restartIfIdentityChanged();
}

void TitleHeroModel::setItem(const std::optional<MediaItem> &item)
{
    if (m_item == item)
        return;
    m_item = item;
    Q_EMIT itemChanged();
    Q_EMIT changed();
    restartIfIdentityChanged();
}

QVariant TitleHeroModel::itemValue() const
{
    return m_item ? QVariant::fromValue(*m_item) : QVariant();
}

void TitleHeroModel::setItemValue(const QVariant &value)
{
    // Any variant not holding a MediaItem, an empty one included, clears the item.
    setItem(value.metaType() == QMetaType::fromType<MediaItem>() ? std::optional(value.value<MediaItem>()) : std::nullopt);
}

void TitleHeroModel::setKicker(const QString &kicker)
{
    if (m_kicker == kicker)
        return;
    m_kicker = kicker;
    Q_EMIT changed();
}

void TitleHeroModel::setExtraMeta(const QStringList &extraMeta)
{
    if (m_extraMeta == extraMeta)
        return;
    m_extraMeta = extraMeta;
    Q_EMIT changed();
}

void TitleHeroModel::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT changed();
}

void TitleHeroModel::setProgressLabel(const QString &label)
{
    if (m_progressLabel == label)
        return;
    m_progressLabel = label;
    Q_EMIT changed();
}

void TitleHeroModel::setCastSection(CastSectionModel *section)
{
    if (m_castSection == section)
        return;
    m_castSection = section;
    Q_EMIT castSectionChanged();
    // A newly attached section receives the current record's people at once.
    handPeople();
}

void TitleHeroModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

TitleHeroModel::Facts TitleHeroModel::currentFacts() const
{
    return m_item ? facts(*m_item, m_info, m_extraMeta, m_progress) : Facts {};
}

QString TitleHeroModel::name() const
{
    return m_item ? m_item->name.toString() : QString();
}

QUrl TitleHeroModel::posterAddress() const
{
    return m_item && m_item->logo ? m_item->logo->url() : QUrl();
}

QString TitleHeroModel::posterSymbol() const
{
    return kindSymbol(m_item ? m_item->kind : MediaKind::movie);
}

QString TitleHeroModel::posterInitials() const
{
    return CastParser::initials(name());
}

int TitleHeroModel::votes() const
{
    const std::optional<qint64> votes = currentFacts().votes;
    // Counts beyond int's range are capped at its maximum; no count gives -1.
    return votes ? int(std::min<qint64>(*votes, std::numeric_limits<int>::max())) : -1;
}

QString TitleHeroModel::ratingScale() const
{
    return ratingScaleRaw(m_store ? m_store->settings().ratingScale : RatingScale::ten);
}

QString TitleHeroModel::cast() const
{
    return m_item ? m_item->details->cast.value_or(QString()) : QString();
}

bool TitleHeroModel::isSeries() const
{
    return m_item && m_item->kind == MediaKind::series;
}

QString TitleHeroModel::genreToolTip(const QString &genre) const
{
    return L("Ver más de") + QLatin1Char(' ') + genre;
}

void TitleHeroModel::browseGenre(const QString &genre)
{
    // Every kind other than series, live and radio included, browses the movie catalogue.
    if (m_store)
        m_store->browseGenre(genre, isSeries() ? MediaKind::series : MediaKind::movie);
}

void TitleHeroModel::restartIfIdentityChanged()
{
    if (!m_complete)
        return;
    std::optional<Identity> identity;
    // A missing hasKey function counts as having no key.
    if (m_item)
        identity = Identity { m_item->id, m_lookup.hasKey && m_lookup.hasKey() };
    if (identity == m_identity)
        return;
    m_identity = identity;
    load();
}

void TitleHeroModel::load()
{
    // The counter is bumped first, so a pending full lookup for an earlier item is ignored when it
    // finishes, even when the new item is empty.
    const quint64 generation = ++m_generation;
    if (!m_item) {
        setInfo(std::nullopt);
        return;
    }
    const MediaItem item = *m_item;
    // What the service already holds shows at once, and replaces the previous item's record.
    setInfo(m_lookup.cached ? m_lookup.cached(item) : std::nullopt);
    if (!m_lookup.full)
        return;
    whenFinished(m_lookup.full(item), this, [this, generation](const std::optional<TMDBTitle> &title) {
        // An empty result keeps whatever record is shown instead of clearing it.
        if (generation != m_generation || !title)
            return;
        setInfo(title);
    });
}

void TitleHeroModel::setInfo(const std::optional<TMDBTitle> &info)
{
    if (m_info == info)
        return;
    m_info = info;
    handPeople();
    Q_EMIT changed();
}

void TitleHeroModel::handPeople()
{
    // With no record, an empty list is handed on, so the section drops the previous title's
    // people.
    if (m_castSection)
        m_castSection->setPeople(m_info ? m_info->cast : QList<TMDBPerson> {});
}
