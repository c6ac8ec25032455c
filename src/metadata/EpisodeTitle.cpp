/*
 * Cleans a panel's raw episode title for display and fills gaps from TMDB data. display() removes,
 * in order, a leading copy of the series name, season and episode marks, a year in parentheses and
 * a bare generic label, then trims separators. The series name is matched through folded(), so
 * case and accents don't matter. The TMDB overload and realName() build on display() by comparing
 * its result with genericLabel(). Each regular expression is a function-local static, built once
 * on first use.
 */
#include "EpisodeTitle.h"

#include "foundation/Localized.h"

#include <QRegularExpression>

#include <cmath>

namespace EpisodeTitle {

namespace {

const QRegularExpression &seasonEpisodeMark()
{
    static const QRegularExpression expression(QStringLiteral("\\bs\\d{1,2}\\s*e\\d{1,3}\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression &yearInParentheses()
{
    static const QRegularExpression expression(QStringLiteral("\\(\\d{4}\\)"), QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression &bareLabel()
{
    // Anchored at both ends, so it removes only a title that is nothing but a label such as
    // "Capítulo 4"; "Episode 4: Pilot" is left untouched.
    static const QRegularExpression expression(QStringLiteral("^(episodio|episode|cap[ií]tulo)\\s*\\d+$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

// Case-sensitive on purpose: "episode 3" from TMDB is taken as a name.
const QRegularExpression &tmdbLabel()
{
    static const QRegularExpression expression(QStringLiteral("^(Episodio|Episode|Capítulo)\\s*\\d+$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

bool isEdgeCharacter(QChar c)
{
    if (c == u'\t' || c.category() == QChar::Separator_Space)
        return true;
    static const QString separators = QStringLiteral(" -\u2013\u2014:\u00b7|._,");
    return separators.contains(c);
}

QString trimmedEdges(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Stops when the two ends meet, so a text made only of separators becomes empty, and display()
    // then falls back to the generic label.
    while (start < end && isEdgeCharacter(text.at(start)))
        ++start;
    while (end > start && isEdgeCharacter(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool isMark(char32_t scalar)
{
    switch (QChar::category(scalar)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Appends the folded form of one scalar.
void appendFolded(QString &out, char32_t scalar)
{
    if (scalar < 0x80) {
        out.append(QChar(scalar >= 'A' && scalar <= 'Z' ? scalar + 32 : scalar));
        return;
    }
    // Decomposition splits accents off as marks, which are dropped: "É" becomes "E" plus a
    // combining acute, and only "e" is appended.
    const QString decomposed = QString::fromUcs4(&scalar, 1).normalized(QString::NormalizationForm_D);
    for (char32_t part : decomposed.toUcs4()) {
        if (!isMark(part))
            out.append(QString::fromUcs4(&part, 1).toCaseFolded());
    }
}

// How many code units at the start of `text` match `prefix` (already folded) when folded; none
// when the start does not match. Marks right after the match belong to it.
std::optional<qsizetype> foldedPrefixLength(const QString &text, const QString &prefix)
{
    QString running;
    qsizetype i = 0;
    while (i < text.size() && running.size() < prefix.size()) {
        char32_t scalar = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        appendFolded(running, scalar);
        i += width;
        // Fails as soon as the folded text so far diverges from the prefix, without folding the
        // rest of a long title.
        if (!prefix.startsWith(running.left(prefix.size())))
            return std::nullopt;
    }
    // Reached with running shorter when the text ran out first, or longer when the last scalar
    // folded past the prefix's end; either way the prefix does not end on a scalar of the text.
    if (running != prefix)
        return std::nullopt;
    // Marks that followed the last letter belong to it.
    while (i < text.size()) {
        char32_t scalar = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (!isMark(scalar))
            break;
        i += width;
    }
    return i;
}

} // namespace

QString folded(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t scalar : text.toUcs4())
        appendFolded(out, scalar);
    return out;
}

QString genericLabel(qint64 number)
{
    return L("Episodio") + u' ' + QString::number(number);
}

QString display(const Episode &episode, const QString &series)
{
    QString t = episode.title.trimmed();
    const qsizetype paren = series.indexOf(QLatin1String(" ("));
    const QString base = (paren < 0 ? series : series.left(paren)).trimmed();
    if (!base.isEmpty()) {
        // The cut applies only at the start of the title. Traced: series "Dark (2017)" and title
        // "Dark S01E02 - Lies" lose "Dark", then the mark, leaving "  - Lies", which the edge trim
        // turns into "Lies".
        if (const std::optional<qsizetype> cut = foldedPrefixLength(t, folded(base)))
            t.remove(0, *cut);
    }
    t.remove(seasonEpisodeMark());
    t.remove(yearInParentheses());
    t.remove(bareLabel());
    t = trimmedEdges(t);
    return t.isEmpty() ? genericLabel(episode.episodeNumber) : t;
}

QString display(const Episode &episode, const QString &series, const std::optional<TMDBEpisode> &tmdb)
{
    const QString own = display(episode, series);
    const QString generic = genericLabel(episode.episodeNumber);
    if (own != generic)
        return own;
    // A TMDB name that is empty or a capitalised placeholder such as "Episode 5" gives no better
    // title, so the generic label stays.
    if (tmdb && tmdb->name && !tmdb->name->isEmpty() && !tmdbLabel().match(*tmdb->name).hasMatch())
        return *tmdb->name;
    return generic;
}

std::optional<QString> realName(const Episode &episode, const QString &series, const std::optional<TMDBEpisode> &tmdb)
{
    const QString name = display(episode, series, tmdb);
    if (name == genericLabel(episode.episodeNumber))
        return std::nullopt;
    return name;
}

Episode enriched(const Episode &episode, const std::optional<TMDBEpisode> &tmdb)
{
    Episode copy = episode;
    if (!tmdb)
        return copy;
    if (copy.plot.value_or(QString()).trimmed().isEmpty())
        copy.plot = tmdb->overview;
    // TMDB gives minutes, so a runtime of 45 becomes 2700 seconds; a runtime below 1 is ignored.
    if (!copy.durationSeconds && tmdb->runtime && *tmdb->runtime >= 1)
        copy.durationSeconds = double(*tmdb->runtime) * 60.0;
    return copy;
}

std::optional<QString> duration(std::optional<double> seconds)
{
    if (!seconds || !(*seconds > 60.0) || !std::isfinite(*seconds))
        return std::nullopt;
    // Rounded to the nearest minute: 89 s is 1.48 and shows "1 min"; 5400 s is 90, shown as "1 h
    // 30 min".
    const double minutes = std::round(*seconds / 60.0);
    // Beyond this a minute count no longer fits 64 bits.
    if (minutes >= 9.2e18)
        return std::nullopt;
    const qint64 m = qint64(minutes);
    if (m < 60)
        return QString::number(m) + QLatin1String(" min");
    const qint64 h = m / 60;
    const qint64 r = m % 60;
    if (r != 0)
        return QString::number(h) + QLatin1String(" h ") + QString::number(r) + QLatin1String(" min");
    return QString::number(h) + QLatin1String(" h");
}

} // namespace EpisodeTitle
