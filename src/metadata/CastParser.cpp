#include "CastParser.h"

#include <QSet>

#include <array>

namespace CastParser {

QStringList names(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return {};
    static const QList<QChar> separators { u',', u';', u'|', u'\n' };
    QStringList found;
    QSet<QString> seen;
    qsizetype start = 0;
    const QString &whole = *text;
    for (qsizetype i = 0; i <= whole.size() && found.size() < maximumNames; ++i) {
        if (i < whole.size() && !separators.contains(whole.at(i)))
            continue;
        const QString piece = whole.mid(start, i - start).trimmed();
        start = i + 1;
        if (piece.toUcs4().size() < 2)
            continue;
        const QString lower = piece.toLower();
        if (seen.contains(lower))
            continue;
        seen.insert(lower);
        found.append(piece);
    }
    return found;
}

QString initials(const QString &name)
{
    QString letters;
    int taken = 0;
    for (const QString &word : name.split(u' ', Qt::SkipEmptyParts)) {
        const QList<uint> scalars = word.toUcs4();
        if (scalars.isEmpty() || !QChar::isLetter(scalars.first()))
            continue;
        const char32_t first = scalars.first();
        letters.append(QString::fromUcs4(&first, 1).toUpper());
        if (++taken == 2)
            break;
    }
    return letters.isEmpty() ? QStringLiteral("\u00b7") : letters;
}

int tintIndex(const QString &name)
{
    if (name.isEmpty())
        return 5;
    quint32 h = 5381;
    for (char32_t scalar : name.toUcs4())
        h = h * 33u + quint32(scalar);
    return int(h % 6u);
}

QColor tint(const QString &name)
{
    static const std::array<std::array<double, 3>, 6> table { {
        { 0.17, 0.31, 0.43 },
        { 0.35, 0.23, 0.31 },
        { 0.24, 0.29, 0.18 },
        { 0.31, 0.24, 0.16 },
        { 0.18, 0.29, 0.28 },
        { 0.24, 0.23, 0.37 },
    } };
    const auto &rgb = table.at(size_t(tintIndex(name)));
    return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

} // namespace CastParser
