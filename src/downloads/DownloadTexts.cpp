/*
 * Builds the texts and names that downloads use. These are the series name cut from an episode
 * title, a short duration label, a file name made from a record ID, and a file extension taken
 * from a source address. parse splits a text of the form ID, "#", file name back into its two
 * parts.
 */
#include "downloads/DownloadTexts.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace DownloadTexts {

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks; other whitespace stays in the name.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimmedOfBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

std::optional<QString> seriesName(const QString &title, bool isEpisode)
{
    if (!isEpisode)
        return std::nullopt;
    // The last " · T" is taken, so "Show · T1 · E2" gives "Show". A title without the marker, or
    // with only blanks before it, is returned whole.
    const qsizetype at = title.lastIndexOf(u" · T"_s);
    if (at >= 0) {
        const QString before = trimmedOfBlanks(title.left(at));
        if (!before.isEmpty())
            return before;
    }
    return title;
}

QString formatDuration(double seconds)
{
    // Non-finite input becomes 0. The clamp keeps the rounding inside the qint64 range before the
    // cast, and anything below one second shows as "1 s".
    if (!std::isfinite(seconds))
        seconds = 0;
    constexpr double limit = double(std::numeric_limits<qint64>::max() / 2);
    const qint64 total = std::max<qint64>(1, qint64(std::round(std::clamp(seconds, -limit, limit))));
    if (total < 60)
        return QString::number(total) + u" s"_s;
    // Minutes are cut off, not rounded: 119 seconds gives "1 min".
    if (total < 3600)
        return QString::number(total / 60) + u" min"_s;
    const qint64 minutes = (total % 3600) / 60;
    // For example 3725 seconds gives "1 h 02 min"; minutes under 10 get a leading zero.
    return QString::number(total / 3600) + u" h "_s + (minutes < 10 ? u"0"_s : QString()) + QString::number(minutes) + u" min"_s;
}

QString fileName(const QString &recordID, const QString &extension)
{
    QString name;
    name.reserve(recordID.size() + extension.size() + 1);
    // Working on code points keeps a character outside the BMP as one character instead of two
    // halves. Each code point that is not a letter or digit becomes "-", so "ABC|12" with "mp4"
    // gives "ABC-12.mp4".
    const QList<uint> points = recordID.toUcs4();
    for (uint point : points) {
        const char32_t c = char32_t(point);
        if (QChar::isLetterOrNumber(c))
            name.append(QString::fromUcs4(&c, 1));
        else
            name.append(QLatin1Char('-'));
    }
    return name + QLatin1Char('.') + extension;
}

QString fileExtension(const QUrl &source)
{
    // Only the path is read, so a query cannot supply the extension, and suffix() takes the part
    // after the last dot: "x.tar.GZ" gives "gz".
    const QString extension = QFileInfo(source.path()).suffix().toLower();
    // An empty extension, one longer than 8 characters, or one with any character outside a to z
    // and 0 to 9 falls back to "mp4".
    if (extension.isEmpty() || extension.size() > 8)
        return u"mp4"_s;
    for (QChar c : extension) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!plain)
            return u"mp4"_s;
    }
    return extension;
}

std::optional<std::pair<QString, QString>> parse(const std::optional<QString> &description)
{
    if (!description)
        return std::nullopt;
    // The text is split at the last "#", so an ID may itself contain "#": "A#B#c.mp4" gives "A#B"
    // and "c.mp4". An empty part on either side gives nullopt.
    const qsizetype at = description->lastIndexOf(QLatin1Char('#'));
    if (at < 0)
        return std::nullopt;
    QString id = description->left(at);
    QString file = description->mid(at + 1);
    if (id.isEmpty() || file.isEmpty())
        return std::nullopt;
    return std::pair { id, file };
}

} // namespace DownloadTexts
