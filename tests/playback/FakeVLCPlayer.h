/*
 * Replaces the libVLC player with plain fields, so a test can set each reading directly and then
 * run a poll against it. The readings include state, clock, length, tracks and the byte counter.
 * The first group of fields holds what the player reports. The second group records each command
 * it received, in call order. advance moves the clock forward and marks the player playing, which
 * lets a test step a poll one tick at a time. setTime, setAudioTrack and setTextTrack also write
 * the new value back so later reads see it, while setPosition and setVolume only record the call.
 */
#pragma once

#include "playback/VLCMediaPlayer.h"

#include <QList>
#include <QPair>
#include <QStringList>

// A libVLC player whose readings a test sets by hand, so a poll can be driven tick by tick.
class FakeVLCPlayer : public VLCMediaPlayer
{
public:
    // Readings.
    VLCPlayerState playerState = VLCPlayerState::opening;
    bool playing = false;
    std::optional<qint64> timeMs;
    std::optional<qint64> lengthMs;
    // Starts false; a test must set it before the player reports seekable media.
    bool seekable = false;
    std::optional<QSize> size;
    QList<VLCTrackDescription> audio;
    // -1 means no audio track is selected; setAudioTrack overwrites it.
    int audioId = -1;
    QList<VLCTrackDescription> texts;
    // -1 means no text track is selected; setTextTrack overwrites it.
    int textId = -1;
    QList<VLCTrackInfo> infos;
    // Unset by default, so the byte counter reads as unavailable until a test supplies a value.
    std::optional<qint32> readBytes;
    // Set to false to make open fail without recording anything.
    bool acceptsMedia = true;
    // Set to false to make setVolume return false and record nothing.
    bool hasAudioOutput = true;

    // What the player was told.
    QList<QPair<QUrl, QStringList>> opened;
    int playCalls = 0;
    int pauseCalls = 0;
    int stopCalls = 0;
    QList<double> positions;
    QList<qint64> times;
    QList<int> volumes;
    QList<int> audioSelections;
    QList<int> textSelections;
    QList<QUrl> subtitleFiles;
    QList<int> fitModes;
    QList<std::optional<QString>> aspectRatios;

    // Plays on: the clock moves by `ms` and the player reports playing.
    void advance(qint64 ms)
    {
        playerState = VLCPlayerState::playing;
        playing = true;
        // An unset clock counts as zero, so the first advance(500) gives 500 ms and a second one
        // gives 1000 ms.
        timeMs = timeMs.value_or(0) + ms;
    }

    bool open(const QUrl &url, const QStringList &options, bool autoplay) override
    {
        if (!acceptsMedia)
            return false;
        opened.append({ url, options });
        // Autoplay counts as a play call, so playCalls covers playback started by open as well as
        // by play().
        if (autoplay)
            ++playCalls;
        return true;
    }
    void play() override { ++playCalls; }
    void pause() override { ++pauseCalls; }
    void stop() override { ++stopCalls; }
    // True as soon as anything has been opened; stop only increments stopCalls and never clears
    // opened.
    bool hasMedia() const override { return !opened.isEmpty(); }
    VLCPlayerState state() const override { return playerState; }
    bool isPlaying() const override { return playing; }
    std::optional<qint64> time() const override { return timeMs; }
    std::optional<qint64> length() const override { return lengthMs; }
    bool isSeekable() const override { return seekable; }
    std::optional<QSize> videoSize() const override { return size; }
    void setPosition(double fraction) override { positions.append(fraction); }
    void setTime(qint64 milliseconds) override
    {
        times.append(milliseconds);
        // Records the jump and moves the clock to it, so the next time() returns the target.
        timeMs = milliseconds;
    }
    bool setVolume(int volume) override
    {
        if (!hasAudioOutput)
            return false;
        volumes.append(volume);
        return true;
    }
    void setVideoFitMode(int mode) override { fitModes.append(mode); }
    void setAspectRatio(const std::optional<QString> &ratio) override { aspectRatios.append(ratio); }
    QList<VLCTrackDescription> audioTracks() const override { return audio; }
    int currentAudioTrack() const override { return audioId; }
    void setAudioTrack(int id) override
    {
        audioSelections.append(id);
        audioId = id;
    }
    QList<VLCTrackDescription> textTracks() const override { return texts; }
    int currentTextTrack() const override { return textId; }
    void setTextTrack(int id) override
    {
        textSelections.append(id);
        textId = id;
    }
    bool addSubtitleFile(const QUrl &file) override
    {
        subtitleFiles.append(file);
        // Always returns true; a failing subtitle load cannot be simulated with this fake.
        return true;
    }
    QList<VLCTrackInfo> trackInfo() const override { return infos; }
    std::optional<qint32> readBytesCounter() const override { return readBytes; }
};
