/*
 * Holds the badge's inputs and works out every shown value on each read through RatingView, using
 * the scale resolved from its stored text. Each setter emits the one shared changed signal only on
 * a real change, so all derived properties re-read together. languageRevision feeds no value here;
 * changing it only emits changed, which makes the texts re-read.
 */
#include "RatingViewModel.h"

#include "metadata/RatingView.h"

namespace {

RatingScale scaleOf(const QString &raw)
{
    // An unknown or empty scale text falls back to the ten scale, so any string the settings hold
    // yields a scale.
    return ratingScaleFromRaw(raw).value_or(RatingScale::ten);
}

} // namespace

RatingViewModel::RatingViewModel(QObject *parent)
    : QObject(parent)
{
}

void RatingViewModel::setRating(double rating)
{
    if (m_rating == rating)
        return;
    m_rating = rating;
    Q_EMIT changed();
}

void RatingViewModel::setScale(const QString &scale)
{
    if (m_scale == scale)
        return;
    m_scale = scale;
    Q_EMIT changed();
}

void RatingViewModel::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT changed();
}

void RatingViewModel::setVotes(int votes)
{
    if (m_votes == votes)
        return;
    m_votes = votes;
    Q_EMIT changed();
}

void RatingViewModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

bool RatingViewModel::fiveScale() const
{
    return scaleOf(m_scale) == RatingScale::five;
}

QString RatingViewModel::scoreText() const
{
    return RatingView::scoreText(m_rating, scaleOf(m_scale));
}

QString RatingViewModel::scaleMark() const
{
    return RatingView::scaleMark(scaleOf(m_scale));
}

QStringList RatingViewModel::stars() const
{
    return fiveScale() ? RatingView::stars(RatingView::fiveValue(m_rating)) : QStringList();
}

QString RatingViewModel::ayuda() const
{
    // An empty source and a negative vote count are passed as absent, matching hasSource and the
    // votes default of -1.
    return RatingView::ayuda(m_rating, scaleOf(m_scale), hasSource() ? std::optional(m_source) : std::nullopt,
        m_votes >= 0 ? std::optional<qint64>(m_votes) : std::nullopt);
}
