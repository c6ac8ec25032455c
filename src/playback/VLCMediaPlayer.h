#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <optional>

// libVLC's player states, by their API names (libvlc_state_t).
enum class VLCPlayerState { nothingSpecial, opening, buffering, playing, paused, stopped, ended, error };

// One selectable audio or text track as libVLC describes it; `id` is libVLC's own (a PID for TS).
struct VLCTrackDescription
{
    int id = -1;
    QString name;

    bool operator==(const VLCTrackDescription &) const = default;
};

// One entry of the media's track information (libvlc_media_track_t).
struct VLCTrackInfo
{
    enum class Type { unknown, audio, video, text };

    Type type = Type::unknown;
    quint32 codec = 0; // libVLC's fourcc, first character in the lowest byte
    quint32 bitrate = 0; // bit/s
    bool hasAudioDetails = false;
    unsigned channels = 0;
    unsigned rate = 0;
    bool hasVideoDetails = false;
    unsigned width = 0;
    unsigned height = 0;
    unsigned frameRateNum = 0;
    unsigned frameRateDen = 0;

    bool operator==(const VLCTrackInfo &) const = default;
};

// The media player a VLCController drives. Every call is made on the main thread and returns at once:
// operations that can block inside libVLC (stopping a network stream, replacing the media) run on a worker
// of the player's own, one after the other. While such work is pending, readings give nothing (state
// `opening`), as the player has nothing to report yet.
class VLCMediaPlayer
{
public:
    virtual ~VLCMediaPlayer() = default;

    // Builds the media from the address with these options (only options the program built), and plays it
    // after whatever is still stopping when `autoplay` is set. False when libVLC cannot build the media.
    virtual bool open(const QUrl &url, const QStringList &options, bool autoplay) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool hasMedia() const = 0;

    virtual VLCPlayerState state() const = 0;
    virtual bool isPlaying() const = 0;
    // Milliseconds; nothing when the player reports no time.
    virtual std::optional<qint64> time() const = 0;
    virtual std::optional<qint64> length() const = 0;
    virtual bool isSeekable() const = 0;
    virtual std::optional<QSize> videoSize() const = 0;
    virtual void setPosition(double fraction) = 0;
    virtual void setTime(qint64 milliseconds) = 0;
    // 0 to 100; false when there is no audio output.
    virtual bool setVolume(int volume) = 0;

    // The fit mode and forced aspect ratio (none: the video's own) the engine asks for. libVLC draws the whole
    // picture into the program's buffer and the container's geometry does the fitting, so the player keeps
    // them and passes neither on: a forced ratio would stretch the picture a second time.
    virtual void setVideoFitMode(int mode) = 0;
    virtual void setAspectRatio(const std::optional<QString> &ratio) = 0;

    // Tracks in libVLC's order, without the "Disable" entries libVLC puts first.
    virtual QList<VLCTrackDescription> audioTracks() const = 0;
    virtual int currentAudioTrack() const = 0; // libVLC id; -1 for none
    virtual void setAudioTrack(int id) = 0;
    virtual QList<VLCTrackDescription> textTracks() const = 0;
    virtual int currentTextTrack() const = 0;
    virtual void setTextTrack(int id) = 0; // -1 switches subtitles off
    // Adds a subtitle file as a playback slave, selected at once.
    virtual bool addSubtitleFile(const QUrl &file) = 0;

    virtual QList<VLCTrackInfo> trackInfo() const = 0;
    // libVLC's count of bytes read from the input: a 32-bit counter that wraps on long playback.
    virtual std::optional<qint32> readBytesCounter() const = 0;
};
