/*
 * Replaces the playback engine behind the PlayerBackend interface, so controller tests can run
 * without real media. Each command only sets a public field, appends to a recording list (opened,
 * seeks, selections, maxBitrates) or increments a counter. Tests read those records afterwards.
 * Each query returns whatever the test last stored in the matching field. tickAt is the only
 * method here that emits a signal, so a test simulates playback time by calling it by hand after
 * open.
 */
#pragma once

#include "playback/PlayerBackend.h"

#include <QList>
#include <QPair>

// A player driven by the test: it records what the controller asks of it, and the test emits
// its signals (ready, ticks, duration…) by hand.
class FakePlayerBackend : public PlayerBackend
{
public:
    // One recorded seek request; the mode is kept so a test can check which seek mode the
    // controller asked for.
    struct Seek {
        double seconds;
        SeekMode mode;
    };

    void open(const QUrl &url, const PlayerOpenOptions &options) override
    {
        // Each open is appended, so reopening the same address shows up as a second entry.
        opened.append({url, options});
        media = true;
        // Like a fresh load, open plays only if the options ask for autoplay, drops the previous
        // stream selection and shows subtitles again.
        playing = options.autoplay;
        selected.clear();
        subtitles = true;
    }
    // Only hasMedia and isPlaying are affected; position, streams and selection keep their values
    // after close.
    void close() override { media = false; playing = false; ++closes; }
    bool hasMedia() const override { return media; }
    void play() override { playing = true; ++plays; }
    void pause() override { playing = false; ++pauses; }
    // Needs media loaded as well, so play() before any open still reads as not playing.
    bool isPlaying() const override { return media && playing; }
    std::optional<double> position() const override { return positionValue; }
    QSize presentationSize() const override { return size; }
    std::optional<std::pair<double, double>> seekableRange() const override { return range; }
    void seek(double seconds, SeekMode mode) override { seeks.append({seconds, mode}); }
    bool isLikelyToKeepUp() const override { return keepsUp; }
    void setVolume(double value) override { volumeValue = value; }
    double volume() const override { return volumeValue; }
    void setMuted(bool value) override { mutedValue = value; ++muteChanges; }
    bool isMuted() const override { return mutedValue; }
    QList<PlayerStream> streams() const override { return streamList; }
    QStringList selectedStreamIds() const override { return selected; }
    // Requests are only logged and selected is left unchanged, so selectedStreamIds keeps
    // returning what the test stored.
    void selectStreams(const QStringList &ids) override { selections.append(ids); }
    void setSubtitlesShown(bool shown) override { subtitles = shown; }
    bool subtitlesShown() const override { return subtitles; }
    void setMaxBitrate(quint64 bitsPerSecond) override { maxBitrates.append(bitsPerSecond); }
    void addVideoSink(QVideoSink *) override {}
    void removeVideoSink(QVideoSink *) override {}
    StreamMeasurements sampleMeasurements() override { return measurements; }
    QList<StreamFormat> streamFormats() const override { return formats; }

    // A tick the way the engine makes one: the position moves to the given time.
    void tickAt(double seconds)
    {
        // The position is updated before the signal, so a slot that calls position() during the
        // tick sees the new time.
        positionValue = seconds;
        Q_EMIT timeTick(seconds);
    }

    QList<QPair<QUrl, PlayerOpenOptions>> opened;
    QList<Seek> seeks;
    QList<QStringList> selections;
    QList<quint64> maxBitrates;
    QList<PlayerStream> streamList;
    StreamMeasurements measurements;
    QList<StreamFormat> formats;
    QStringList selected;
    std::optional<double> positionValue;
    std::optional<std::pair<double, double>> range;
    QSize size;
    bool media = false;
    bool playing = false;
    // True by default, so the backend reports keeping up until a test sets it to false.
    bool keepsUp = true;
    bool subtitles = true;
    bool mutedValue = false;
    double volumeValue = 1.0;
    int plays = 0;
    int pauses = 0;
    int closes = 0;
    int muteChanges = 0;
};
