/*
 * Reads an HLS master playlist into its stream entries and reduces them to the variants offered
 * for choice. parse walks the text line by line and requires an #EXTM3U header first. It turns
 * each #EXT-X-STREAM-INF attribute list into a pending Entry and keeps that entry only when a
 * non-tag line, the media playlist address, follows it. selectable numbers the entries by playlist
 * position, sorts them by rate, and drops the slower variants of each picture height.
 */
#include "playback/HlsVariants.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace HlsVariants {

namespace {

// Attribute lists are comma-separated NAME=VALUE pairs; quoted values may hold commas.
QHash<QString, QString> attributes(QStringView list)
{
    // Names are trimmed and upper-cased, so lookups ignore case. A later duplicate name replaces
    // the earlier value, and parsing stops at the first piece with no '='.
    QHash<QString, QString> result;
    qsizetype i = 0;
    while (i < list.size()) {
        const qsizetype equals = list.indexOf(QLatin1Char('='), i);
        if (equals < 0)
            break;
        const QString name = list.mid(i, equals - i).trimmed().toString().toUpper();
        qsizetype end = equals + 1;
        QString value;
        // A quoted value runs to the next quote, or to the end if the quote is never closed.
        // Anything between the closing quote and the next comma is dropped, and the quoted text is
        // not trimmed. For example, CODECS="avc1,mp4a",RESOLUTION=640x360 gives CODECS avc1,mp4a
        // and then RESOLUTION 640x360.
        if (end < list.size() && list.at(end) == QLatin1Char('"')) {
            const qsizetype close = list.indexOf(QLatin1Char('"'), end + 1);
            value = list.mid(end + 1, (close < 0 ? list.size() : close) - end - 1).toString();
            end = close < 0 ? list.size() : close + 1;
            const qsizetype comma = list.indexOf(QLatin1Char(','), end);
            end = comma < 0 ? list.size() : comma;
        } else {
            const qsizetype comma = list.indexOf(QLatin1Char(','), end);
            end = comma < 0 ? list.size() : comma;
            value = list.mid(equals + 1, end - equals - 1).trimmed().toString();
        }
        result.insert(name, value);
        // Steps past the comma; after the last pair this moves past the end and ends the loop.
        i = end + 1;
    }
    return result;
}

// Zero stands for absent, unparsable, zero or negative text, so callers can test > 0 to see
// whether a value is present.
double number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0 ? value : 0;
}

} // namespace

QList<Entry> parse(const QString &playlist)
{
    QList<Entry> entries;
    const QStringList lines = playlist.split(QLatin1Char('\n'));
    bool sawHeader = false;
    std::optional<Entry> pending;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Any first non-empty line other than the header means the text is not a playlist, and no
        // entries are returned.
        if (!sawHeader) {
            // A byte order mark may precede the header.
            if (!line.startsWith(QLatin1String("#EXTM3U")) && !line.mid(1).startsWith(QLatin1String("#EXTM3U")))
                return {};
            sawHeader = true;
            continue;
        }
        // A new tag replaces one still waiting for its address, so only the last tag before an
        // address line counts.
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF:"))) {
            // sizeof minus one is the length of the tag text without its terminating zero, so only
            // the attribute list is parsed.
            const QHash<QString, QString> values = attributes(QStringView(line).mid(qsizetype(sizeof("#EXT-X-STREAM-INF:") - 1)));
            Entry entry;
            entry.peakBitRate = number(values.value(QStringLiteral("BANDWIDTH")));
            entry.averageBitRate = number(values.value(QStringLiteral("AVERAGE-BANDWIDTH")));
            // The split ignores case, so 1920X1080 gives width 1920 and height 1080. A value
            // without exactly one x, or no RESOLUTION at all, leaves both at 0, and negative
            // numbers are clamped to 0.
            const QStringList size = values.value(QStringLiteral("RESOLUTION")).split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
            if (size.size() == 2) {
                entry.width = std::max(0, size.at(0).trimmed().toInt());
                entry.height = std::max(0, size.at(1).trimmed().toInt());
            }
            pending = entry;
        } else if (!line.startsWith(QLatin1Char('#')) && pending) {
            // An entry counts once the address of its media playlist follows.
            entries.append(*pending);
            pending.reset();
        }
    }
    return entries;
}

QList<StreamVariant> selectable(const QList<Entry> &entries)
{
    QList<StreamVariant> kept;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        // Peak bandwidth is preferred; AVERAGE-BANDWIDTH is used only when BANDWIDTH is missing or
        // not positive.
        const double rate = entry.peakBitRate > 0 ? entry.peakBitRate : entry.averageBitRate;
        // An entry with neither a height nor a rate is skipped, but it still uses up its position,
        // so ids keep matching playlist order: the third entry is v2 even if the second was
        // skipped.
        if (entry.height <= 0 && rate <= 0)
            continue;
        kept.append({QStringLiteral("v%1").arg(i), entry.height, entry.width, rate});
    }
    // The stable sort keeps playlist order among equal rates, so the earlier of two equal-rate
    // entries with the same height is the one kept.
    std::stable_sort(kept.begin(), kept.end(), [](const StreamVariant &a, const StreamVariant &b) { return a.peakBitRate > b.peakBitRate; });
    QList<StreamVariant> result;
    QSet<int> heights;
    // After the sort, the first variant seen for a height has the highest rate of that height, and
    // later ones are dropped; height-0 variants are never deduplicated. For example, 1080p at 5
    // Mbit/s, 720p at 3 and 720p at 2 leave two variants.
    for (const StreamVariant &variant : std::as_const(kept)) {
        if (variant.height > 0) {
            if (heights.contains(variant.height))
                continue;
            heights.insert(variant.height);
        }
        result.append(variant);
    }
    // A single remaining variant leaves nothing to choose between, so any result with fewer than
    // two variants becomes empty.
    return result.size() >= 2 ? result : QList<StreamVariant>();
}

} // namespace HlsVariants
