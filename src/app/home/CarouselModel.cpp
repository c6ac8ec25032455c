/*
 * Drives a home carousel by keeping the slides and the index shown and advancing the index on a
 * repeating timer unless encima is set. setSlides resets the index to 0 and restarts the timer
 * only when the slide identifiers change. Timer ticks, move and select all go through setIndice,
 * which emits only on a real change.
 */
#include "CarouselModel.h"

// One factory, created on first use, serves every carousel built with the default constructor.
StoreTimerFactory &CarouselModel::timers()
{
    static StoreTimerFactory factory = systemTimers();
    return factory;
}

CarouselModel::CarouselModel(QObject *parent)
    : CarouselModel(timers(), parent)
{ }

CarouselModel::CarouselModel(StoreTimerFactory timers, QObject *parent)
    : QObject(parent)
    , m_timer(timers())
{
    // Each timeout starts the next period before advancing, so the carousel keeps turning.
    // restartRhythm is what stops the timer when no slides remain.
    connect(m_timer.get(), &StoreTimer::timeout, this, [this] {
        m_timer->start(period);
        tick();
    });
}

void CarouselModel::setSlides(const QList<HomeFeature> &slides)
{
    QStringList ids;
    ids.reserve(slides.size());
    for (const HomeFeature &slide : slides)
        ids.append(slide.ficha.id);
    // Only a change of identifiers resets the position; a change of contents alone keeps the
    // index.
    const bool otherIDs = ids != m_ids;
    if (m_slides == slides && !otherIDs)
        return;
    m_slides = slides;
    m_ids = ids;
    Q_EMIT slidesChanged();
    if (otherIDs) {
        setIndice(0);
        restartRhythm();
    }
    // Same identifiers, new contents: the slide shown may read differently.
    Q_EMIT indiceChanged();
}

QVariantList CarouselModel::slidesValue() const
{
    QVariantList values;
    values.reserve(m_slides.size());
    for (const HomeFeature &slide : m_slides)
        values.append(slide.toVariant());
    return values;
}

void CarouselModel::setSlidesValue(const QVariantList &values)
{
    QList<HomeFeature> slides;
    for (const QVariant &value : values) {
        if (const std::optional<HomeFeature> feature = HomeFeature::fromVariant(value))
            slides.append(*feature);
    }
    setSlides(slides);
}

QVariant CarouselModel::current() const
{
    if (m_slides.isEmpty())
        return {};
    // The index is capped at the last slide before it is read.
    return m_slides.at(std::min(m_indice, count() - 1)).toVariant();
}

void CarouselModel::setEncima(bool encima)
{
    if (m_encima == encima)
        return;
    m_encima = encima;
    Q_EMIT encimaChanged();
}

QStringList CarouselModel::names() const
{
    QStringList names;
    for (const HomeFeature &slide : m_slides)
        names.append(slide.ficha.name);
    return names;
}

void CarouselModel::move(int step)
{
    if (m_slides.isEmpty())
        return;
    const int n = count();
    // The double modulo wraps both ways. With 4 slides, index 0 stepped by -1 gives ((-1 % 4) + 4)
    // % 4 = 3, and index 3 stepped by +1 gives 0.
    setIndice((((m_indice + step) % n) + n) % n);
}

void CarouselModel::select(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < count())
        setIndice(index);
}

void CarouselModel::tick()
{
    // While encima is true the timer keeps running, but the slide stays where it is.
    if (!m_encima && !m_slides.isEmpty())
        move(+1);
}

void CarouselModel::setIndice(int indice)
{
    if (m_indice == indice)
        return;
    m_indice = indice;
    Q_EMIT indiceChanged();
}

void CarouselModel::restartRhythm()
{
    m_timer->stop();
    // With no slides the timer stays stopped until setSlides brings new identifiers.
    if (!m_slides.isEmpty())
        m_timer->start(period);
}
