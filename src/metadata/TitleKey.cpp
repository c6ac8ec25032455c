/*
 * Turns a catalogue name into a search title and year through a fixed order of regular-expression
 * passes, then builds the lookup key for a movie or series entry. A parenthesised year is read
 * before the bracket pass erases it, and a trailing year is taken only when none was found. For
 * "ES | Dark (2017) [HD]" the year is "2017", the bracket pass leaves "ES | Dark", the leading
 * code goes, and the title is "Dark".
 */
#include "metadata/TitleKey.h"

#include <QRegularExpression>

namespace {

constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;

struct Patterns
{
    QRegularExpression parenthesisedYear { QStringLiteral("\\((19|20)\\d{2}\\)"), unicode };
    QRegularExpression brackets { QStringLiteral("\\[[^\\]]*\\]|\\([^)]*\\)"), unicode };
    // Case-sensitive on purpose: "ES | …" is a code, "Es | …" is not. [A-Z] stays ASCII.
    QRegularExpression leadingCode { QStringLiteral("^\\s*([A-Z]{2,3}|4K|HD|FHD|UHD)\\s*[|\\-–]\\s+"), unicode };
    QRegularExpression qualityWords {
        QStringLiteral("\\b(dual( audio)?|castellano|subtitulad[oa]|vose|hdr|fhd|uhd|4k|hdcam|1080p|720p)\\b"),
        unicode | QRegularExpression::CaseInsensitiveOption
    };
    QRegularExpression trailingYear { QStringLiteral("\\s(19|20)\\d{2}\\s*$"), unicode };
    QRegularExpression runsOfSpace { QStringLiteral("\\s{2,}"), unicode };
};

const Patterns &patterns()
{
    // Built on the first call; every later call shares the same compiled patterns.
    static const Patterns built;
    return built;
}

bool trimmedAway(QChar c)
{
    // White space without line breaks, and the separators names are padded with.
    if (c == u'\t' || c.category() == QChar::Separator_Space)
        return true;
    switch (c.unicode()) {
    case u'-': case u'–': case u'—': case u':': case u'|': case u'.': case u',': case u'_':
        return true;
    default:
        return false;
    }
}

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmedAway(text.at(begin)))
        ++begin;
    while (end > begin && trimmedAway(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

namespace TitleKey {

CleanTitle clean(const QString &name)
{
    const Patterns &p = patterns();
    CleanTitle result;
    QString text = name;

    const QRegularExpressionMatch inParentheses = p.parenthesisedYear.match(text);
    if (inParentheses.hasMatch())
        result.year = inParentheses.captured(0).mid(1, 4);

    text.replace(p.brackets, QStringLiteral(" "));
    text.remove(p.leadingCode);
    text.replace(p.qualityWords, QStringLiteral(" "));

    if (!result.year) {
        const QRegularExpressionMatch atEnd = p.trailingYear.match(text);
        if (atEnd.hasMatch()) {
            // The match begins with the space before the year, which the trim drops.
            result.year = atEnd.captured(0).trimmed();
            text.remove(atEnd.capturedStart(0), atEnd.capturedLength(0));
        }
    }

    text.replace(p.runsOfSpace, QStringLiteral(" "));
    // Unlike QString::trimmed, this keeps line breaks and also strips dashes, colons, bars, dots,
    // commas and underscores at either end.
    result.title = trimmed(text);
    return result;
}

std::optional<Query> query(const MediaItem &item)
{
    if (item.kind != MediaKind::movie && item.kind != MediaKind::series)
        return std::nullopt;
    if (item.id.startsWith(QLatin1String("episode-")))
        return std::nullopt;
    const CleanTitle cleaned = clean(item.name);
    if (cleaned.title.size() < 2)
        return std::nullopt;

    Query query;
    query.title = cleaned.title;
    query.isSeries = item.kind == MediaKind::series;
    query.year = cleaned.year;
    // With no year in the name, a details year such as "2019-05-01" gives "2019"; one whose first
    // four characters are not all digits gives none.
    if (!query.year && item.details->year && item.details->year->size() >= 4) {
        const QString firstFour = item.details->year->left(4);
        if (std::all_of(firstFour.begin(), firstFour.end(), [](QChar c) { return c.isDigit(); }))
            query.year = firstFour;
    }
    // The title is lower-cased, and a missing year leaves the key ending in "|", as in "tv|dark|".
    query.key = (query.isSeries ? QStringLiteral("tv|") : QStringLiteral("movie|")) + cleaned.title.toLower()
        + QLatin1Char('|') + query.year.value_or(QString());
    return query;
}

} // namespace TitleKey
