#include "metadata/CastParser.h"

#include <QStringList>

namespace CastParser {

QString initials(const QString &name)
{
    QString letters;
    int taken = 0;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word may begin with a letter outside the basic plane.
        const char32_t first = word.toUcs4().constFirst();
        if (!QChar::isLetter(first))
            continue;
        letters += QString::fromUcs4(&first, 1).toUpper();
        if (++taken == 2)
            break;
    }
    return letters.isEmpty() ? QStringLiteral("·") : letters;
}

} // namespace CastParser
