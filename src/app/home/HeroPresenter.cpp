/*
 * Computes what a home banner shows from its HomeFeature and the title's metadata. facts is a pure
 * function, and every property getter recomputes it through currentFacts. Changing the feature or
 * the key's presence changes the banner's identity. That starts load, which shows the service's
 * cached metadata at once and then takes the asynchronous basic lookup's answer. A generation
 * counter makes answers for a superseded load write nothing.
 */
#include "HeroPresenter.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "foundation/WhenFinished.h"
#include "metadata/TMDBService.h"
#include "store/AppStore.h"

#include <algorithm>

namespace {

// When set, presenters built with the QML constructor take this lookup instead of the shared
// service; it is read only at construction.
std::optional<HeroPresenter::Lookup> testLookup;

HeroPresenter::Lookup sharedLookup()
{
    if (testLookup)
        return *testLookup;
    return {
        [] { return TMDBService::shared().hasKey(); },
        [](const MediaItem &item) { return TMDBService::shared().cached(item); },
        [](const MediaItem &item) { return TMDBService::shared().basic(item); },
    };
}

// Whitespace-only text counts as no text.
std::optional<QString> trimmedText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// Its first four characters when they are all digits, else the whole text.
QString yearPart(const QString &year)
{
    // "2019–2020" gives "2019"; "c. 1990" is returned whole.
    if (year.size() >= 4 && std::all_of(year.cbegin(), year.cbegin() + 4, [](QChar c) { return c.isDigit(); }))
        return year.left(4);
    return year;
}

} // namespace

void HeroPresenter::setLookupForTesting(std::optional<Lookup> lookup)
{
    testLookup = std::move(lookup);
}

HeroPresenter::Facts HeroPresenter::facts(const HomeFeature &feature, const std::optional<TMDBTitle> &info)
{
    const MediaItem &ficha = feature.ficha;
    const std::optional<RecentEntry> &entrada = feature.entrada;
    Facts facts;

    // The metadata's backdrop wins when non-empty; the item's own backdrop is the fallback. Only a
    // backdrop makes the picture sharp, so a logo-only banner is drawn soft.
    if (info && info->backdrop && !info->backdrop->isEmpty())
        facts.backdrop = *info->backdrop;
    else if (ficha.details->backdrop)
        facts.backdrop = ficha.details->backdrop->url();
    facts.sharp = facts.backdrop.has_value();
    if (facts.backdrop)
        facts.pictureAddress = facts.backdrop;
    else if (ficha.logo)
        facts.pictureAddress = ficha.logo->url();

    // The metadata overview is used only when the item has no non-blank plot.
    facts.plot = trimmedText(ficha.details->plot);
    if (!facts.plot && info)
        facts.plot = info->overview;

    // Both numbers are needed: season 2, episode 5 gives "T2 · E5".
    if (entrada && entrada->seasonNumber && entrada->episodeNumber)
        facts.episodio = QStringLiteral("T") + QString::number(*entrada->seasonNumber) + QStringLiteral(" · E")
            + QString::number(*entrada->episodeNumber);

    // The button text is chosen in this order: an episode to continue, any recent entry, a series,
    // then a movie.
    if (facts.episodio)
        facts.textoBoton = L("Continuar") + QLatin1Char(' ') + *facts.episodio;
    else if (entrada)
        facts.textoBoton = L("Continuar");
    else if (ficha.kind == MediaKind::series)
        facts.textoBoton = L("Ver ahora");
    else
        facts.textoBoton = L("Reproducir");

    QStringList parts;
    if (ficha.details->year && !ficha.details->year->isEmpty())
        parts.append(yearPart(*ficha.details->year));
    if (ficha.details->genre && !ficha.details->genre->isEmpty())
        parts.append(*ficha.details->genre);
    double rating = 0;
    // The item's own rating counts only above 0; the metadata rating is taken as is and then
    // dropped by the same > 0 test.
    if (ficha.rating && *ficha.rating > 0)
        rating = *ficha.rating;
    else if (info && info->rating)
        rating = *info->rating;
    if (rating > 0)
        parts.append(QString::asprintf("★ %.1f", rating));
    if (!parts.isEmpty())
        facts.meta = parts.join(QStringLiteral("  ·  "));

    // A duration of at most 1 skips the bar. Position 1800 of 3600 fills 110 of the 220 points; a
    // position past the end is capped at the full width. At 20 of 3600 the fill is about 1.2 but
    // stays hidden, since the bar shows only above 1 %.
    if (entrada && entrada->duration > 1) {
        const double watched = entrada->position / entrada->duration;
        if (watched > 0) {
            const double capped = std::min(watched, 1.0);
            facts.progressFill = progressBarWidth * capped;
            facts.showsProgress = capped > 0.01;
        }
    }
    if (entrada) {
        QStringList pieces;
        if (facts.episodio)
            pieces.append(*facts.episodio);
        if (const std::optional<QString> left = entrada->remainingText())
            pieces.append(*left);
        // Empty when the entry has neither an episode nor a remaining-time text.
        facts.progressText = pieces.join(QStringLiteral(" — "));
    }

    facts.playToolTip = facts.textoBoton + QLatin1Char(' ') + ficha.name;
    facts.infoToolTip = L("Abrir la ficha de") + QLatin1Char(' ') + ficha.name;
    return facts;
}

HeroPresenter::HeroPresenter(QObject *parent)
    : HeroPresenter(sharedLookup(), parent)
{
    // Made from QML: the task starts once every property is set.
    m_complete = false;
    // Key presence is part of the identity, so gaining or losing the key reloads the metadata.
    connect(&TMDBService::shared(), &TMDBService::hasKeyChanged, this, &HeroPresenter::restartIfIdentityChanged);
    connect(&NabrioApp::store(), &AppStore::languageRevisionChanged, this, &HeroPresenter::changed);
}

HeroPresenter::HeroPresenter(Lookup lookup, QObject *parent)
    : QObject(parent)
    , m_lookup(std::move(lookup))
{ }

void HeroPresenter::componentComplete()
{
    m_complete = true;
    restartIfIdentityChanged();
}

void HeroPresenter::setDestacado(const std::optional<HomeFeature> &feature)
{
    // Setting an equal feature emits nothing and does not reload.
    if (m_destacado == feature)
        return;
    m_destacado = feature;
    Q_EMIT destacadoChanged();
    Q_EMIT changed();
    restartIfIdentityChanged();
}

QVariant HeroPresenter::destacadoValue() const
{
    return m_destacado ? m_destacado->toVariant() : QVariant();
}

void HeroPresenter::setDestacadoValue(const QVariant &value)
{
    setDestacado(HomeFeature::fromVariant(value));
}

void HeroPresenter::setHasInfo(bool hasInfo)
{
    if (m_hasInfo == hasInfo)
        return;
    m_hasInfo = hasInfo;
    Q_EMIT hasInfoChanged();
}

void HeroPresenter::restartIfIdentityChanged()
{
    if (!m_complete)
        return;
    std::optional<Identity> identity;
    // Only the entry's id and key presence count, so a feature with the same id but other fields
    // emits `changed` without a new lookup. Clearing the feature gives no identity, and load then
    // clears the metadata.
    if (m_destacado)
        identity = Identity { m_destacado->ficha.id, m_lookup.hasKey && m_lookup.hasKey() };
    if (identity == m_identity)
        return;
    m_identity = identity;
    load();
}

void HeroPresenter::load()
{
    // Each load takes a new generation, which turns every earlier pending answer into a no-op.
    const quint64 generation = ++m_generation;
    if (!m_destacado) {
        setInfo(std::nullopt);
        return;
    }
    const MediaItem ficha = m_destacado->ficha;
    // What the service already holds shows at once, and replaces the previous title's.
    setInfo(m_lookup.cached ? m_lookup.cached(ficha) : std::nullopt);
    if (!m_lookup.basic)
        return;
    // An empty answer is dropped, keeping whatever the cache gave.
    whenFinished(m_lookup.basic(ficha), this, [this, generation](const std::optional<TMDBTitle> &title) {
        if (generation != m_generation || !title)
            return;
        setInfo(title);
    });
}

void HeroPresenter::setInfo(const std::optional<TMDBTitle> &info)
{
    if (m_info == info)
        return;
    m_info = info;
    Q_EMIT changed();
}

HeroPresenter::Facts HeroPresenter::currentFacts() const
{
    // Without a feature every property reads from default Facts: empty texts, no picture, no
    // progress.
    return m_destacado ? facts(*m_destacado, m_info) : Facts {};
}

QString HeroPresenter::name() const
{
    return m_destacado ? m_destacado->ficha.name.toString() : QString();
}

QString HeroPresenter::kicker() const
{
    // The kicker is always shown upper-cased.
    return m_destacado ? m_destacado->kicker.toUpper() : QString();
}

QUrl HeroPresenter::backdropAddress() const
{
    return currentFacts().pictureAddress.value_or(QUrl());
}

bool HeroPresenter::sharp() const
{
    return currentFacts().sharp;
}

QString HeroPresenter::plot() const
{
    return currentFacts().plot.value_or(QString());
}

QString HeroPresenter::meta() const
{
    return currentFacts().meta.value_or(QString());
}

QString HeroPresenter::textoBoton() const
{
    return currentFacts().textoBoton;
}

bool HeroPresenter::showsProgress() const
{
    return currentFacts().showsProgress;
}

double HeroPresenter::progressFill() const
{
    return currentFacts().progressFill;
}

QString HeroPresenter::progressText() const
{
    return currentFacts().progressText;
}

QString HeroPresenter::playToolTip() const
{
    return currentFacts().playToolTip;
}

QString HeroPresenter::infoToolTip() const
{
    return currentFacts().infoToolTip;
}
