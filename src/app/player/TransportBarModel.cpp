/*
 * Adapts the transport bar's rules and gear menu for QML. It keeps the bar's inputs as plain
 * fields and builds TransportBarRules::Inputs or GearMenuBuilder::Inputs from them on every read.
 * Nothing derived is cached, so kinds, keys, elementMap and the clocks reflect the fields at the
 * moment of the call, and setters announce changes through inputsChanged. Gear data is kept as
 * variant lists and maps and converted back into model types when the menu is built. Taps, keys
 * and gear actions become request signals, and full-screen toggling acts on a window found at call
 * time.
 */
#include "TransportBarModel.h"

#include "foundation/Localized.h"
#include "foundation/TextFunctions.h"

#include <QGuiApplication>
#include <QWindow>

#include <cmath>

using TransportBarRules::Timeline;

TransportBarModel::TransportBarModel(QObject *parent)
    : QObject(parent)
{
    // The gear menu's AirPlay choice fires once after the interval. Choosing it again before then
    // restarts the countdown instead of firing twice.
    m_airPlayTimer.setSingleShot(true);
    m_airPlayTimer.setInterval(150);
    connect(&m_airPlayTimer, &QTimer::timeout, this, &TransportBarModel::airPlayMenuRequested);
}

void TransportBarModel::setAirPlayDelay(int milliseconds)
{
    // Negative delays clamp to 0, which fires on the next pass of the event loop.
    m_airPlayTimer.setInterval(std::max(0, milliseconds));
    Q_EMIT inputsChanged();
}

TransportBarRules::Inputs TransportBarModel::inputs() const
{
    TransportBarRules::Inputs in;
    in.isLive = m_isLive;
    in.hasGuide = m_hasGuide;
    in.isPlaying = m_isPlaying;
    in.position = m_position;
    in.duration = m_duration;
    in.volume = m_volume;
    in.muted = m_muted;
    in.canPrevious = m_canPrevious;
    in.canNext = m_canNext;
    // An empty title means none: the optional stays unset.
    if (!m_previousTitle.isEmpty())
        in.previousTitle = m_previousTitle;
    if (!m_nextTitle.isEmpty())
        in.nextTitle = m_nextTitle;
    // The stored bounds count only while the flag is set; otherwise liveWindow stays empty.
    if (m_hasLiveWindow)
        in.liveWindow = std::make_pair(m_windowLower, m_windowUpper);
    in.compact = m_compact;
    in.stageButtons = m_stageButtons;
    in.hasReload = m_hasReload;
    in.hasPictureInPicture = m_hasPictureInPicture;
    in.pictureInPictureActive = m_pictureInPictureActive;
    in.theater = m_theater;
    in.fullScreen = m_fullScreen;
    return in;
}

namespace {

QList<MediaTrack> tracksFrom(const QVariantList &list)
{
    QList<MediaTrack> tracks;
    for (const QVariant &value : list) {
        const QVariantMap map = value.toMap();
        // Missing keys become id 0 and an empty name, and a value that is not a map gives an empty
        // map.
        tracks.append(MediaTrack { map.value(QStringLiteral("id")).toInt(), map.value(QStringLiteral("name")).toString() });
    }
    return tracks;
}

QVariantList tracksTo(const QList<MediaTrack> &tracks)
{
    QVariantList list;
    for (const MediaTrack &track : tracks)
        list.append(QVariantMap { { QStringLiteral("id"), track.id }, { QStringLiteral("name"), track.name } });
    return list;
}

QVariantMap variantTo(const StreamVariant &variant)
{
    return { { QStringLiteral("id"), variant.id }, { QStringLiteral("height"), variant.height },
        { QStringLiteral("width"), variant.width }, { QStringLiteral("peakBitRate"), variant.peakBitRate } };
}

QVariantList entriesTo(const QList<GearMenuBuilder::Entry> &entries)
{
    QVariantList list;
    for (const GearMenuBuilder::Entry &entry : entries) {
        // Submenus are converted recursively, and a leaf gets an empty entries list.
        list.append(QVariantMap { { QStringLiteral("title"), entry.title }, { QStringLiteral("symbol"), entry.symbol },
            { QStringLiteral("action"), entry.action }, { QStringLiteral("checked"), entry.checked },
            { QStringLiteral("enabled"), entry.enabled }, { QStringLiteral("divider"), entry.divider },
            { QStringLiteral("entries"), entriesTo(entry.entries) } });
    }
    return list;
}

} // namespace

GearMenuBuilder::Inputs TransportBarModel::gearInputs() const
{
    GearMenuBuilder::Inputs in;
    for (const QVariant &value : m_variants) {
        const QVariantMap map = value.toMap();
        StreamVariant variant;
        variant.id = map.value(QStringLiteral("id")).toString();
        variant.height = map.value(QStringLiteral("height")).toInt();
        variant.width = map.value(QStringLiteral("width")).toInt();
        variant.peakBitRate = map.value(QStringLiteral("peakBitRate")).toDouble();
        in.variants.append(variant);
        // The chosen variant is matched by id. An empty chosen id never matches, and with
        // duplicate ids the last match wins.
        if (!m_chosenVariantID.isEmpty() && variant.id == m_chosenVariantID)
            in.chosenVariant = variant;
    }
    if (!m_currentQuality.isEmpty())
        in.currentQuality = m_currentQuality;
    in.tracks.audio = tracksFrom(m_audioTracks);
    in.tracks.subtitles = tracksFrom(m_subtitleTracks);
    in.tracks.currentAudio = m_currentAudio;
    in.tracks.currentSubtitle = m_currentSubtitle;
    in.hasSubtitleLoader = m_hasSubtitleLoader;
    in.hasFitChoice = m_hasFitChoice;
    // A stored fit that does not convert falls back to VideoFit::fit.
    in.fit = videoFitFromRaw(m_fit).value_or(VideoFit::fit);
    in.showInspector = m_showInspector;
    return in;
}

void TransportBarModel::setVariants(const QList<StreamVariant> &variants, const std::optional<StreamVariant> &chosen)
{
    QVariantList list;
    for (const StreamVariant &variant : variants)
        list.append(variantTo(variant));
    m_variants = list;
    // Without a chosen variant the id is cleared, so the rebuilt menu has none chosen.
    m_chosenVariantID = chosen ? chosen->id : QString();
    Q_EMIT inputsChanged();
}

void TransportBarModel::setTracks(const TrackMenu &tracks)
{
    m_audioTracks = tracksTo(tracks.audio);
    m_subtitleTracks = tracksTo(tracks.subtitles);
    m_currentAudio = tracks.currentAudio;
    m_currentSubtitle = tracks.currentSubtitle;
    Q_EMIT inputsChanged();
}

QStringList TransportBarModel::kinds() const
{
    QStringList names;
    // Each call builds the element list again from the current fields.
    for (const TransportBarRules::Element &element : TransportBarRules::elements(inputs()))
        names.append(element.kind);
    return names;
}

QVariantMap TransportBarModel::elementMap() const
{
    QVariantMap map;
    for (const TransportBarRules::Element &element : TransportBarRules::elements(inputs())) {
        map.insert(element.kind, QVariantMap { { QStringLiteral("symbol"), element.symbol }, { QStringLiteral("help"), element.help },
                                     { QStringLiteral("size"), element.size }, { QStringLiteral("key"), element.key } });
    }
    return map;
}

QStringList TransportBarModel::keys() const
{
    QStringList names;
    for (const TransportBarRules::Element &element : TransportBarRules::elements(inputs())) {
        // Elements without a key are skipped.
        if (!element.key.isEmpty())
            names.append(element.key);
    }
    return names;
}

QVariantMap TransportBarModel::keyMap() const
{
    QVariantMap map;
    // The same keys as a set: each present key maps to true.
    for (const QString &key : keys())
        map.insert(key, true);
    return map;
}

QString TransportBarModel::timelineName() const
{
    // liveNoWindow breaks out to the return after the switch, which also covers any value outside
    // the enum.
    switch (TransportBarRules::timeline(inputs())) {
    case Timeline::onDemand:
        return QStringLiteral("onDemand");
    case Timeline::liveWindow:
        return QStringLiteral("liveWindow");
    case Timeline::liveNoWindow:
        break;
    }
    return QStringLiteral("liveNoWindow");
}

QString TransportBarModel::positionClock() const
{
    // While scrubbing, the clock follows the previewed time instead of the playback position.
    return asClock(m_scrubbing ? m_scrubValue : m_position);
}

QString TransportBarModel::durationClock() const
{
    return asClock(m_duration);
}

QString TransportBarModel::delayText() const
{
    // Uses the previewed time while scrubbing, like positionClock.
    return TransportBarRules::delayText(scrubUpper(), m_scrubbing ? m_scrubValue : m_position);
}

QString TransportBarModel::livePillHelp() const
{
    return m_atLiveEdge ? L("Ya estás viendo el directo") : L("Volver al momento en directo");
}

QVariantList TransportBarModel::gearEntries() const
{
    return entriesTo(gearMenu());
}

void TransportBarModel::activate(const QString &kind)
{
    // Only a kind in the bar's current element list acts, so a stale tap on a button that is no
    // longer listed does nothing.
    if (!kinds().contains(kind))
        return;
    if (kind == QLatin1String("previous"))
        Q_EMIT previousRequested();
    else if (kind == QLatin1String("skipBack"))
        Q_EMIT skipRequested(-10);
    else if (kind == QLatin1String("playPause"))
        Q_EMIT playPauseRequested();
    else if (kind == QLatin1String("goLive"))
        Q_EMIT goLiveRequested();
    else if (kind == QLatin1String("skipForward"))
        Q_EMIT skipRequested(10);
    else if (kind == QLatin1String("next"))
        Q_EMIT nextRequested();
    else if (kind == QLatin1String("mute"))
        Q_EMIT muteToggleRequested();
    else if (kind == QLatin1String("guide"))
        Q_EMIT guideToggleRequested();
    else if (kind == QLatin1String("reload"))
        Q_EMIT reloadRequested();
    else if (kind == QLatin1String("airPlay"))
        Q_EMIT airPlayRequested();
    else if (kind == QLatin1String("pictureInPicture"))
        Q_EMIT pictureInPictureRequested();
    else if (kind == QLatin1String("theater"))
        Q_EMIT theaterToggleRequested();
    else if (kind == QLatin1String("fullScreen"))
        Q_EMIT fullScreenToggleRequested();
}

bool TransportBarModel::activateKey(const QString &key)
{
    // The key is resolved against the current inputs. The result says whether it was handled, so
    // an unknown key is left for others.
    const auto element = TransportBarRules::elementForKey(inputs(), key);
    if (!element)
        return false;
    activate(element->kind);
    return true;
}

void TransportBarModel::activateGear(const QString &action)
{
    // The argument is the text after the prefix. For example, "audio:3" gives 3, and text that is
    // not a number gives 0 through toInt.
    const auto argument = [&action](QLatin1String prefix) { return action.mid(prefix.size()); };
    if (action.startsWith(QLatin1String("variant:")))
        Q_EMIT variantChosen(argument(QLatin1String("variant:")));
    else if (action.startsWith(QLatin1String("audio:")))
        Q_EMIT audioChosen(argument(QLatin1String("audio:")).toInt());
    else if (action.startsWith(QLatin1String("subtitle:")))
        Q_EMIT subtitleChosen(argument(QLatin1String("subtitle:")).toInt());
    else if (action == QLatin1String("loadSubtitles"))
        Q_EMIT subtitleFileRequested();
    else if (action.startsWith(QLatin1String("fit:")))
        Q_EMIT fitChosen(argument(QLatin1String("fit:")));
    else if (action == QLatin1String("inspector"))
        Q_EMIT inspectorToggleRequested();
    else if (action == QLatin1String("airPlay"))
        m_airPlayTimer.start();
}

void TransportBarModel::setScrubbing(bool scrubbing)
{
    // There is no equality check, so every call emits both signals, including a repeated value.
    m_scrubbing = scrubbing;
    Q_EMIT inputsChanged();
    Q_EMIT interacting(scrubbing);
}

void TransportBarModel::preview(double time)
{
    // Only the preview value changes; interacting is not emitted.
    m_scrubValue = time;
    Q_EMIT inputsChanged();
}

bool TransportBarModel::isTextEntry(QObject *item)
{
    // A null item is not a text entry. Qt Quick's text items are recognised by class name.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

QWindow *TransportBarModel::fullScreenTarget()
{
    // The focused window comes first. Otherwise the top-level window named "mainWindow" is used,
    // and with neither the toggle does nothing.
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->objectName() == QLatin1String("mainWindow"))
            return window;
    }
    return nullptr;
}

void TransportBarModel::toggleFullScreen()
{
    QWindow *window = fullScreenTarget();
    if (!window)
        return;
    // Leaving full screen uses showNormal, so the window comes back in its normal state rather
    // than maximized.
    if (window->visibility() == QWindow::FullScreen)
        window->showNormal();
    else
        window->showFullScreen();
}
