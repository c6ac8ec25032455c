#pragma once

#include "playback/VLCMediaPlayer.h"

#include <QObject>
#include <QPointer>

#include <memory>

class VLCFrameExchange;
class VLCPuente;
struct libvlc_media_player_t;
struct libvlc_media_t;
struct libvlc_event_t;

// The libVLC media player on the shared library object. Its pictures go to the frame exchange; its reports
// move from libVLC's threads to the main thread and reach the bridge, only for the media loaded last.
class LibVLCPlayer final : public QObject, public VLCMediaPlayer
{
    Q_OBJECT
public:
    LibVLCPlayer(VLCPuente *puente, std::shared_ptr<VLCFrameExchange> frames, QObject *parent = nullptr);
    ~LibVLCPlayer() override;

    bool isValid() const;

    bool open(const QUrl &url, const QStringList &options, bool autoplay) override;
    void play() override;
    void pause() override;
    void stop() override;
    bool hasMedia() const override;

    VLCPlayerState state() const override;
    bool isPlaying() const override;
    std::optional<qint64> time() const override;
    std::optional<qint64> length() const override;
    bool isSeekable() const override;
    std::optional<QSize> videoSize() const override;
    void setPosition(double fraction) override;
    void setTime(qint64 milliseconds) override;
    bool setVolume(int volume) override;
    void setVideoFitMode(int mode) override { m_fitMode = mode; }
    void setAspectRatio(const std::optional<QString> &ratio) override { m_aspectRatio = ratio; }
    int videoFitMode() const { return m_fitMode; }
    const std::optional<QString> &aspectRatio() const { return m_aspectRatio; }

    QList<VLCTrackDescription> audioTracks() const override;
    int currentAudioTrack() const override;
    void setAudioTrack(int id) override;
    QList<VLCTrackDescription> textTracks() const override;
    int currentTextTrack() const override;
    void setTextTrack(int id) override;
    bool addSubtitleFile(const QUrl &file) override;

    QList<VLCTrackInfo> trackInfo() const override;
    std::optional<qint32> readBytesCounter() const override;

    struct Shared;

private:
    enum class Report { state, length, buffering, error };
    static void relay(const libvlc_event_t *event, void *data);
    void receive(quint64 generation, Report report, double value);
    bool idle() const;
    // Runs at once while the worker is idle, else after the work already queued.
    void runOrQueue(std::function<void(libvlc_media_player_t *)> call);

    std::shared_ptr<Shared> m_shared;
    QPointer<VLCPuente> m_puente;
    std::shared_ptr<libvlc_media_t> m_media;
    quint64 m_generation = 0;
    int m_fitMode = 1;
    std::optional<QString> m_aspectRatio;
};
