#pragma once

#include "foundation/StoreTimer.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// Where the stage's clocks take their time and their timers; tests replace both.
struct StageClockSource
{
    static std::function<QDateTime()> &now();
    static StoreTimerFactory &timers();
};

// The loading screen's one-second tick: whole seconds since `since`, which restarts each time
// the screen is shown.
class LoadingClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Milliseconds since the epoch.
    Q_PROPERTY(qint64 since READ since WRITE setSince NOTIFY elapsedChanged)
    Q_PROPERTY(int elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit LoadingClock(QObject *parent = nullptr);

    qint64 since() const { return m_since; }
    void setSince(qint64 since);
    int elapsed() const { return m_elapsed; }
    bool running() const { return m_running; }
    // Starts from zero when switched on.
    void setRunning(bool running);

    Q_INVOKABLE void restart();
    Q_INVOKABLE void tick();

Q_SIGNALS:
    void elapsedChanged();
    void runningChanged();

private:
    std::unique_ptr<StoreTimer> m_timer;
    qint64 m_since = 0;
    int m_elapsed = 0;
    bool m_running = false;
};

// The equaliser's clock: seconds since 1 January 2001, moved every 80 ms, only while playing.
class EqualizerClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double t READ t NOTIFY tChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY playingChanged)

public:
    static constexpr int intervalMs = 80;

    explicit EqualizerClock(QObject *parent = nullptr);

    double t() const { return m_t; }
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    bool ticking() const { return m_timer->isActive(); }

    static double secondsSinceReference(const QDateTime &date);
    Q_INVOKABLE void tick();

Q_SIGNALS:
    void tChanged();
    void playingChanged();

private:
    std::unique_ptr<StoreTimer> m_timer;
    double m_t = 0;
    bool m_playing = false;
};
