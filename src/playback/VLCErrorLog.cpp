/*
 * Keeps the last 64 libVLC log lines that matter, each stamped with a rising sequence number, so a
 * player can read the lines written since its load began. record trims, drops known noise, redacts
 * and skips an immediate repeat. All reads and writes share one mutex.
 */
#include "playback/VLCErrorLog.h"

#include "foundation/Redaction.h"

#include <QMutex>
#include <QMutexLocker>

#include <deque>

namespace {

struct Line
{
    quint64 sequence;
    QString text;
};

constexpr std::size_t keptLines = 64;

QMutex mutex;
std::deque<Line> lines;
quint64 sequenceCounter = 0;

} // namespace

namespace VLCErrorLog {

bool isNoise(const QString &text)
{
    static const char *const noise[] = {
        "Failed to create video converter",
        "Too high level of recursion",
        "Failed to adapt decoder format to display",
        "video output creation failed",
        "failed to create video output",
        "Your input can't be opened",
        "VLC is unable to open the MRL",
    };
    for (const char *phrase : noise) {
        if (text.contains(QLatin1String(phrase)))
            return true;
    }
    return false;
}

void record(const QString &module, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || isNoise(trimmed))
        return;
    const QString line = Redaction::redact(module.isEmpty() ? trimmed : module + QStringLiteral(": ") + trimmed);
    QMutexLocker locker(&mutex);
    // Only a repeat of the very last line is dropped; an older duplicate is stored again.
    if (!lines.empty() && lines.back().text == line)
        return;
    lines.push_back({ sequenceCounter++, line });
    // Once more than 64 lines are held the oldest goes, so an old start sequence just yields fewer
    // lines.
    if (lines.size() > keptLines)
        lines.pop_front();
}

quint64 nextSequence()
{
    QMutexLocker locker(&mutex);
    return sequenceCounter;
}

QStringList linesSince(quint64 sequence, int count)
{
    QMutexLocker locker(&mutex);
    QStringList result;
    // Walks back from the newest line, stopping at the first line older than `sequence` or at
    // `count` lines; prepending keeps them oldest first.
    for (auto it = lines.rbegin(); it != lines.rend() && result.size() < count; ++it) {
        if (it->sequence < sequence)
            break;
        result.prepend(it->text);
    }
    return result;
}

void clearForTesting()
{
    QMutexLocker locker(&mutex);
    lines.clear();
}

} // namespace VLCErrorLog
