/*
 * Exposes the engine's download preferences to the smart-downloads card as switches and steppers.
 * Every read goes through current, which is a fresh copy of the engine's preferences, or the
 * defaults when there is no engine. Every change edits one field of that copy and passes the whole
 * struct back through write, so the other fields keep their stored values.
 */
#include "SmartCardModel.h"

#include "downloads/DownloadManager.h"

#include <algorithm>

namespace {

constexpr int fewestEpisodes = 1;
constexpr int mostEpisodes = 5;
constexpr int fewestAtOnce = 1;
constexpr int mostAtOnce = 3;

// The value one step on, kept within the range; a stored value off the range starts from its
// nearest end.
int stepped(int value, int direction, int lowest, int highest)
{
    // Example: a stored 7 in the range 1 to 5 stepped down is clamped to 5 and then gives 4. A
    // stored 5 stepped up gives 6, which is clamped back to 5, so nothing changes.
    return std::clamp(std::clamp(value, lowest, highest) + (direction > 0 ? 1 : -1), lowest, highest);
}

} // namespace

SmartCardModel::SmartCardModel(QObject *parent)
    : QObject(parent)
{ }

void SmartCardModel::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine)
        connect(engine, &DownloadManager::preferencesChanged, this, &SmartCardModel::changed);
    // engineChanged serves the engine property, and changed serves all the others.
    Q_EMIT engineChanged();
    Q_EMIT changed();
}

DownloadPreferences SmartCardModel::current() const
{
    return m_engine ? m_engine->preferences() : DownloadPreferences {};
}

void SmartCardModel::write(const DownloadPreferences &preferences)
{
    // Without an engine the change is dropped. setPreferences is called only when the struct
    // actually differs.
    if (m_engine && preferences != m_engine->preferences())
        m_engine->setPreferences(preferences);
}

bool SmartCardModel::smartEnabled() const
{
    return current().smartEnabled;
}

void SmartCardModel::setSmartEnabled(bool enabled)
{
    DownloadPreferences preferences = current();
    preferences.smartEnabled = enabled;
    write(preferences);
}

bool SmartCardModel::deleteWatched() const
{
    return current().deleteWatched;
}

void SmartCardModel::setDeleteWatched(bool enabled)
{
    DownloadPreferences preferences = current();
    // While smart downloads are off, the delete switch is ignored.
    if (!preferences.smartEnabled)
        return;
    preferences.deleteWatched = enabled;
    write(preferences);
}

int SmartCardModel::episodesAhead() const
{
    return current().episodesAhead;
}

int SmartCardModel::simultaneous() const
{
    return current().simultaneous;
}

bool SmartCardModel::canLowerEpisodes() const
{
    return smartEnabled() && episodesAhead() > fewestEpisodes;
}

bool SmartCardModel::canRaiseEpisodes() const
{
    return smartEnabled() && episodesAhead() < mostEpisodes;
}

bool SmartCardModel::canLowerSimultaneous() const
{
    // Unlike the episodes stepper, this one does not depend on smart downloads being on.
    return simultaneous() > fewestAtOnce;
}

bool SmartCardModel::canRaiseSimultaneous() const
{
    return simultaneous() < mostAtOnce;
}

void SmartCardModel::stepEpisodes(int direction)
{
    DownloadPreferences preferences = current();
    // Any positive direction steps up and any negative one steps down; zero does nothing.
    if (!preferences.smartEnabled || direction == 0)
        return;
    preferences.episodesAhead = stepped(preferences.episodesAhead, direction, fewestEpisodes, mostEpisodes);
    write(preferences);
}

void SmartCardModel::stepSimultaneous(int direction)
{
    DownloadPreferences preferences = current();
    if (direction == 0)
        return;
    preferences.simultaneous = stepped(preferences.simultaneous, direction, fewestAtOnce, mostAtOnce);
    write(preferences);
}
