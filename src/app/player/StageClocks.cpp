/*
 * Two QML clocks built on one time source and one timer factory, both function-local statics
 * returned by reference so tests can replace them before clocks are made. Each clock takes its
 * timer from the factory when constructed. Each timeout handler ticks and then starts the timer
 * again only while the clock is still running or playing.
 */
#include "StageClocks.h"

#include <QTimeZone>

#include <chrono>

std::function<QDateTime()> &StageClockSource::now()
{
    // The source defaults to the current UTC time; assigning through the returned reference
    // changes it for every clock.
    static std::function<QDateTime()> source = [] { return QDateTime::currentDateTimeUtc(); };
    return source;
}

StoreTimerFactory &StageClockSource::timers()
{
    static StoreTimerFactory factory = systemTimers();
    return factory;
}

LoadingClock::LoadingClock(QObject *parent)
    : QObject(parent)
    , m_timer(StageClockSource::timers()())
{
    // Starting from the construction time keeps elapsed at 0 before running is set.
    m_since = StageClockSource::now()().toMSecsSinceEpoch();
    connect(m_timer.get(), &StoreTimer::timeout, this, [this] {
        tick();
        if (m_running)
            m_timer->start(std::chrono::seconds(1));
    });
}

void LoadingClock::setSince(qint64 since)
{
    if (m_since == since)
        return;
    m_since = since;
    tick();
    Q_EMIT elapsedChanged();
}

void LoadingClock::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    if (running) {
        // restart moves since to now, so elapsed drops to 0 each time the clock is switched on.
        restart();
        m_timer->start(std::chrono::seconds(1));
    } else {
        m_timer->stop();
    }
    Q_EMIT runningChanged();
}

void LoadingClock::restart()
{
    setSince(StageClockSource::now()().toMSecsSinceEpoch());
}

void LoadingClock::tick()
{
    const qint64 ms = StageClockSource::now()().toMSecsSinceEpoch() - m_since;
    // Integer division floors, and a since in the future clamps to 0; for example, 2999 ms gives
    // 2.
    const int elapsed = ms > 0 ? int(ms / 1000) : 0;
    // Only a change of whole second emits, so ticks within the same second stay silent.
    if (elapsed == m_elapsed)
        return;
    m_elapsed = elapsed;
    Q_EMIT elapsedChanged();
}

EqualizerClock::EqualizerClock(QObject *parent)
    : QObject(parent)
    , m_timer(StageClockSource::timers()())
{
    // t starts at the current time, so bars drawn before playing begins still have a value.
    m_t = secondsSinceReference(StageClockSource::now()());
    connect(m_timer.get(), &StoreTimer::timeout, this, [this] {
        tick();
        if (m_playing)
            m_timer->start(std::chrono::milliseconds(intervalMs));
    });
}

void EqualizerClock::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    if (playing) {
        // The immediate tick moves the bars without waiting for the first interval.
        tick();
        m_timer->start(std::chrono::milliseconds(intervalMs));
    } else {
        m_timer->stop();
    }
    Q_EMIT playingChanged();
}

double EqualizerClock::secondsSinceReference(const QDateTime &date)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // msecsTo counts whole milliseconds, so t has millisecond resolution.
    return reference.msecsTo(date) / 1000.0;
}

void EqualizerClock::tick()
{
    const double t = secondsSinceReference(StageClockSource::now()());
    // An unchanged time emits nothing.
    if (t == m_t)
        return;
    m_t = t;
    Q_EMIT tChanged();
}
