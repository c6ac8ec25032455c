#include "metadata/CastParser.h"

#include <QStringList>

namespace CastParser {

QString initials(const QString &name)
{
    QString letters;
    int taken = 0;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (taken == 2)
            break;
        // A letter outside the basic plane is two UTF-16 units; it stays whole.
        const char32_t first = word.at(0).isHighSurrogate() && word.size() > 1
            ? QChar::surrogateToUcs4(word.at(0), word.at(1))
            : char32_t(word.at(0).unicode());
        if (!QChar::isLetter(first))
            continue;
        letters += QString::fromUcs4(&first, 1).toUpper();
        ++taken;
    }
    return letters.isEmpty() ? QStringLiteral("·") : letters;
}

} // namespace CastParser
