/*
 * Cleans a candidate episode title for display. The series name is cut from its front by comparing
 * folded text, then bracketed text and season-and-episode codes are removed, then separators at
 * both ends. The regular expressions are built once as function statics and shared by every call.
 */
#include "downloads/EpisodeNames.h"

#include "foundation/SearchText.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace EpisodeNames {

namespace {

const QRegularExpression &parenthesised()
{
    static const QRegularExpression pattern(u"\\([^)]*\\)"_s, QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &seasonEpisodeCode()
{
    static const QRegularExpression pattern(
        u"\\bs\\d{1,2}\\s*e\\d{1,3}\\b"_s, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &bareNumber()
{
    static const QRegularExpression pattern(u"^(episodio|episode|cap[ií]tulo|ep\\.?)\\s*\\d+$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isEdgeCharacter(QChar c)
{
    static const QString edges = u" -–—:·|._,"_s;
    return c.isSpace() || edges.contains(c);
}

// The length of the shortest beginning of `text` that folds to `folded`; nothing when none does.
std::optional<qsizetype> foldedPrefixLength(const QString &text, const QString &folded)
{
    // Folding can change the text's length, so after this quick check the loop looks for the
    // shortest original prefix whose fold equals the folded series name.
    if (!SearchText::fold(text).startsWith(folded))
        return std::nullopt;
    for (qsizetype length = 1; length <= text.size(); ++length) {
        if (SearchText::fold(text.left(length)) == folded)
            return length;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> useful(const std::optional<QString> &candidate, const QString &seriesName)
{
    if (!candidate)
        return std::nullopt;
    QString name = candidate->trimmed();
    if (name.isEmpty())
        return std::nullopt;

    // The series name loses everything from its first " (" on, so "Lost (2004)" gives the base
    // "Lost".
    const qsizetype bracket = seriesName.indexOf(u" ("_s);
    const QString base = (bracket >= 0 ? seriesName.left(bracket) : seriesName).trimmed();
    if (!base.isEmpty()) {
        if (const std::optional<qsizetype> length = foldedPrefixLength(name, SearchText::fold(base)))
            name.remove(0, *length);
    }
    // Example with series "Lost (2004)": "Lost - S01E02 - Pilot (Part 1)" loses "Lost", then
    // "(Part 1)", then "S01E02". That leaves " -  - Pilot ", which the edge trim below turns into
    // "Pilot".
    name.remove(parenthesised());
    name.remove(seasonEpisodeCode());

    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && isEdgeCharacter(name.at(start)))
        ++start;
    while (end > start && isEdgeCharacter(name.at(end - 1)))
        --end;
    name = name.mid(start, end - start);

    // This runs after trimming, so "Episode 5" and "S01E05 - Episode 5" both give nothing, as does
    // a single character left over.
    if (name.size() <= 1 || bareNumber().match(name).hasMatch())
        return std::nullopt;
    return name;
}

} // namespace EpisodeNames
