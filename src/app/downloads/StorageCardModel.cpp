/*
 * Builds the storage card's texts, bar shares and limit stepper from the engine. refresh caches
 * the disk's free and total bytes and the downloads' used bytes, and it runs on each records,
 * progress or preferences signal. The share and width getters compute from that cache on each
 * read. The limit is read from, and written back into, the engine's preferences.
 */
#include "StorageCardModel.h"

#include "DownloadTextRules.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

StorageCardModel::StorageCardModel(QObject *parent)
    : QObject(parent)
{ }

void StorageCardModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        connect(engine, &DownloadManager::recordsChanged, this, &StorageCardModel::refresh);
        connect(engine, &DownloadManager::recordUpdated, this, &StorageCardModel::refresh);
        connect(engine, &DownloadManager::preferencesChanged, this, &StorageCardModel::refresh);
    }
    // The cache is filled before engineChanged, so anything woken by that signal reads the new
    // engine's numbers.
    refresh();
    Q_EMIT engineChanged();
}

void StorageCardModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

void StorageCardModel::refresh()
{
    // The old numbers are cleared first, so no engine or an unknown disk leaves no stale values
    // behind.
    m_disk.reset();
    m_used = 0;
    if (m_engine) {
        if (const std::optional<DownloadManager::DiskSpace> space = m_engine->diskSpace())
            m_disk = Disk { space->free, space->total };
        m_used = m_engine->usedBytes();
    }
    Q_EMIT changed();
}

QString StorageCardModel::diskText() const
{
    if (!m_disk)
        return {};
    return DownloadTextRules::sizeText(m_disk->free) + u' ' + L("libres de") + u' ' + DownloadTextRules::sizeText(m_disk->total);
}

bool StorageCardModel::showsBar() const
{
    return m_disk && m_disk->total > 0;
}

double StorageCardModel::downloadsShare() const
{
    if (!showsBar())
        return 0;
    // Example: 50 GB used on a 500 GB disk gives 0.1. A used size above the total stays at 1.
    return std::min(double(m_used) / double(m_disk->total), 1.0);
}

double StorageCardModel::otherShare() const
{
    if (!showsBar())
        return 0;
    // Example: total 500, free 120 and used 50 give 330 ÷ 500 = 0.66. The cap keeps the two
    // segments together within the whole bar.
    const double others = double(m_disk->total - m_disk->free - m_used) / double(m_disk->total);
    return std::min(std::max(others, 0.0), 1.0 - downloadsShare());
}

double StorageCardModel::downloadsWidth(double barWidth) const
{
    const double share = downloadsShare();
    if (share <= 0)
        return 0;
    // A tiny non-zero share is widened so it stays visible. For example, 0.001 of a 300-wide bar
    // is 0.3, which is drawn as 3.
    return std::max(share * barWidth, smallestSegment);
}

double StorageCardModel::otherWidth(double barWidth) const
{
    return otherShare() * barWidth;
}

QString StorageCardModel::barLabel() const
{
    return L("Nabrio ocupa") + u' ' + DownloadTextRules::sizeText(m_used);
}

QString StorageCardModel::usedLegend() const
{
    // The product name is not translated.
    return u"Nabrio · "_s + DownloadTextRules::sizeText(m_used);
}

double StorageCardModel::limitGB() const
{
    // Without an engine, the limit from default preferences is shown.
    return m_engine ? m_engine->preferences().limitGB : DownloadPreferences {}.limitGB;
}

qint64 StorageCardModel::limitBytes(double limitGB)
{
    const double bytes = limitGB * 1e9;
    // Example: 20 gives 20,000,000,000 bytes. Not a number, or anything at or below the lowest
    // qint64, gives lowestLimit, which is 5,000,000,000.
    if (std::isnan(bytes) || bytes <= double(std::numeric_limits<qint64>::min()))
        return qint64(lowestLimit * 1e9);
    if (bytes >= double(std::numeric_limits<qint64>::max()))
        return qint64(highestLimit * 1e9);
    return qint64(bytes);
}

QString StorageCardModel::limitText() const
{
    return DownloadTextRules::sizeText(limitBytes(limitGB()));
}

bool StorageCardModel::canLowerLimit() const
{
    // Both checks use the raw stored value, so a value above the range still allows stepping down
    // and not up.
    return m_engine && limitGB() > lowestLimit;
}

bool StorageCardModel::canRaiseLimit() const
{
    return m_engine && limitGB() < highestLimit;
}

void StorageCardModel::stepLimit(int direction)
{
    if (!m_engine || direction == 0)
        return;
    const double now = limitGB();
    // A stored value off the range or not a number starts from the nearest end.
    const double from = std::isnan(now) ? lowestLimit : std::clamp(now, lowestLimit, highestLimit);
    // Example: 5 stepped down stays 5, 497 stepped up becomes 500, and a stored 700 stepped down
    // starts from 500 and becomes 495.
    const double next = std::clamp(from + (direction > 0 ? limitStep : -limitStep), lowestLimit, highestLimit);
    // A step that lands on the stored value, as at either end, writes nothing.
    if (next == now)
        return;
    DownloadPreferences preferences = m_engine->preferences();
    preferences.limitGB = next;
    m_engine->setPreferences(preferences);
}
