/*
 * Drives one libVLC media player from the Qt side and passes its events back as calls on a
 * VLCPuente. Work that changes the media is posted to a VLCWorker held in the shared state.
 * Queries answer only while the player is idle, meaning nothing posted is pending; otherwise they
 * report nothing, opening or -1. A generation counter, raised by open and stop, tags each relayed
 * event and is handed to the VLCFrameExchange, so events of an earlier media are dropped. The
 * shared state sits behind a shared_ptr so that posted tasks, including the destructor's stop and
 * release, can outlive the object.
 */
#include "playback/LibVLCPlayer.h"

#include "foundation/Logging.h"
#include "foundation/Redaction.h"
#include "playback/VLCBiblioteca.h"
#include "playback/VLCFrameExchange.h"
#include "playback/VLCPuente.h"
#include "playback/VLCWorker.h"

#include <vlc/vlc.h>

#include <QMetaObject>

// Posted tasks and libVLC's event callback hold this state rather than the LibVLCPlayer.
// eventGeneration is atomic because posted tasks write it while relay reads it on libVLC's
// threads.
struct LibVLCPlayer::Shared
{
    libvlc_media_player_t *player = nullptr;
    std::shared_ptr<VLCWorker> worker = std::make_shared<VLCWorker>();
    std::shared_ptr<VLCFrameExchange> frames;
    std::atomic<quint64> eventGeneration { 0 };
    LibVLCPlayer *receiver = nullptr; // valid while the events are attached
};

namespace {

// The constructor attaches and the destructor detaches this same list, so both always cover the
// same events.
constexpr libvlc_event_e relayedEvents[] = {
    libvlc_MediaPlayerOpening,
    libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerLengthChanged,
    libvlc_MediaPlayerBuffering,
    libvlc_MediaPlayerEncounteredError,
};

// Consumes the list: it is released here, so callers must not use it afterwards. Null names become
// empty strings.
QList<VLCTrackDescription> descriptions(libvlc_track_description_t *list)
{
    QList<VLCTrackDescription> tracks;
    for (libvlc_track_description_t *item = list; item; item = item->p_next) {
        // libVLC lists "Disable" (-1) first; it is not a track.
        if (item->i_id < 0)
            continue;
        tracks.append({ item->i_id, QString::fromUtf8(item->psz_name ? item->psz_name : "") });
    }
    libvlc_track_description_list_release(list);
    return tracks;
}

// Returns the size of the first video track with both dimensions positive, or an empty size when
// the media declares none.
QSize declaredVideoSize(libvlc_media_t *media)
{
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(media, &tracks);
    QSize size;
    for (unsigned i = 0; i < count && size.isEmpty(); ++i) {
        if (tracks[i]->i_type == libvlc_track_video && tracks[i]->video && tracks[i]->video->i_width > 0 && tracks[i]->video->i_height > 0)
            size = QSize(int(tracks[i]->video->i_width), int(tracks[i]->video->i_height));
    }
    if (tracks)
        libvlc_media_tracks_release(tracks, count);
    return size;
}

} // namespace

// When there is no shared libVLC instance or no player can be made, isValid stays false and the
// commands do nothing or return false.
LibVLCPlayer::LibVLCPlayer(VLCPuente *puente, std::shared_ptr<VLCFrameExchange> frames, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_puente(puente)
{
    m_shared->frames = std::move(frames);
    libvlc_instance_t *instance = VLCBiblioteca::compartida();
    if (!instance)
        return;
    m_shared->player = libvlc_media_player_new(instance);
    if (!m_shared->player)
        return;
    // The frame exchange passed in becomes libVLC's callback data, which is why it is stored
    // before this call.
    libvlc_video_set_callbacks(m_shared->player, VLCFrameExchange::lock, nullptr, VLCFrameExchange::display, m_shared->frames.get());
    libvlc_video_set_format_callbacks(m_shared->player, VLCFrameExchange::format, VLCFrameExchange::cleanup);

    // receiver is set before attaching, so relay never runs for an attached event while it is
    // unset.
    m_shared->receiver = this;
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_shared->player);
    for (libvlc_event_e type : relayedEvents)
        libvlc_event_attach(events, type, &LibVLCPlayer::relay, m_shared.get());
}

// Reads the generation current when the event arrives and queues delivery to the receiver's
// thread; receive later compares that generation with m_generation. Buffering turns percent into a
// fraction, so 45 becomes 0.45. Opening, playing, paused, stopped and end-reached events all
// become Report::state.
void LibVLCPlayer::relay(const libvlc_event_t *event, void *data)
{
    // Called on libVLC's threads, with libVLC's event lock held: only note the report and move it on.
    auto *shared = static_cast<Shared *>(data);
    const quint64 generation = shared->eventGeneration.load();
    Report report = Report::state;
    double value = 0;
    switch (event->type) {
    case libvlc_MediaPlayerLengthChanged:
        report = Report::length;
        break;
    case libvlc_MediaPlayerBuffering:
        report = Report::buffering;
        value = event->u.media_player_buffering.new_cache / 100.0;
        break;
    case libvlc_MediaPlayerEncounteredError:
        report = Report::error;
        break;
    default:
        break;
    }
    LibVLCPlayer *receiver = shared->receiver;
    QMetaObject::invokeMethod(
        receiver, [receiver, generation, report, value] { receiver->receive(generation, report, value); }, Qt::QueuedConnection);
}

// Teardown is posted rather than done here. The task holds copies of the shared state and of the
// media, so both stay alive until libVLC has stopped and released the player.
LibVLCPlayer::~LibVLCPlayer()
{
    if (!m_shared->player)
        return;
    // Detaching waits for a report being relayed, so none can reach this object once it is gone.
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_shared->player);
    for (libvlc_event_e type : relayedEvents)
        libvlc_event_detach(events, type, &LibVLCPlayer::relay, m_shared.get());
    // Cleared only after every event is detached, so no later relay reads a pointer to this
    // object.
    m_shared->receiver = nullptr;
    auto shared = m_shared;
    auto media = m_media;
    shared->worker->post([shared, media] {
        libvlc_media_player_stop(shared->player);
        libvlc_media_player_release(shared->player);
        shared->player = nullptr;
    });
}

bool LibVLCPlayer::isValid() const
{
    return m_shared->player != nullptr;
}

// Drops the report when its generation is stale or there is no VLCPuente. For example, an event
// from the media opened as generation 3 is dropped once a later open has raised the counter to 4.
void LibVLCPlayer::receive(quint64 generation, Report report, double value)
{
    if (generation != m_generation || !m_puente)
        return;
    switch (report) {
    case Report::state:
        m_puente->stateChanged();
        break;
    case Report::length:
        m_puente->lengthChanged();
        break;
    case Report::buffering:
        m_puente->bufferingChanged(value);
        break;
    case Report::error:
        m_puente->errorEncountered();
        break;
    }
}

// Queries and direct calls depend on this, so they never read the player while a posted open or
// stop is still pending.
bool LibVLCPlayer::idle() const
{
    return m_shared->player && m_shared->worker->pending() == 0;
}

// When idle, the call runs at once; otherwise it is posted to the worker alongside the pending
// work instead of running while that work is outstanding.
void LibVLCPlayer::runOrQueue(std::function<void(libvlc_media_player_t *)> call)
{
    if (!m_shared->player)
        return;
    if (idle()) {
        call(m_shared->player);
        return;
    }
    auto shared = m_shared;
    shared->worker->post([shared, call = std::move(call)] { call(shared->player); });
}

// Returns false for an invalid or scheme-less URL, or when libVLC cannot build a media. Otherwise
// it returns true at once, and the media is set later by the posted task.
bool LibVLCPlayer::open(const QUrl &url, const QStringList &options, bool autoplay)
{
    if (!m_shared->player || !url.isValid() || url.scheme().isEmpty())
        return false;
    libvlc_media_t *created = libvlc_media_new_location(VLCBiblioteca::compartida(), url.toString(QUrl::FullyEncoded).toUtf8().constData());
    if (!created) {
        qCDebug(lcPlayback) << "libVLC could not build a media for" << Redaction::redact(url);
        return false;
    }
    std::shared_ptr<libvlc_media_t> media(created, libvlc_media_release);
    for (const QString &option : options)
        libvlc_media_add_option(media.get(), option.toUtf8().constData());
    // m_media changes immediately, so trackInfo and readBytesCounter read the new media even while
    // the switch is still pending.
    m_media = media;

    // The frame exchange gets the new generation at once, but events keep the old tag until the
    // task sets eventGeneration, so receive drops the events relayed in between.
    const quint64 generation = ++m_generation;
    m_shared->frames->acceptGeneration(generation);
    auto shared = m_shared;
    shared->worker->post([shared, media, generation, autoplay] {
        // Stopping first keeps the reports and pictures of the old media under the old generation.
        libvlc_media_player_stop(shared->player);
        shared->eventGeneration = generation;
        shared->frames->setDrawingGeneration(generation);
        std::weak_ptr<libvlc_media_t> weakMedia = media;
        // The hint holds only a weak reference, so it does not keep a replaced media alive; once
        // that media is gone it yields an empty size.
        shared->frames->setSizeHint([weakMedia] {
            const auto strong = weakMedia.lock();
            return strong ? declaredVideoSize(strong.get()) : QSize();
        });
        libvlc_media_player_set_media(shared->player, media.get());
        if (autoplay)
            libvlc_media_player_play(shared->player);
    });
    return true;
}

void LibVLCPlayer::play()
{
    runOrQueue([](libvlc_media_player_t *player) { libvlc_media_player_play(player); });
}

void LibVLCPlayer::pause()
{
    runOrQueue([](libvlc_media_player_t *player) { libvlc_media_player_set_pause(player, 1); });
}

void LibVLCPlayer::stop()
{
    if (!m_shared->player)
        return;
    // Reports of the stopped media are of no interest any more.
    ++m_generation;
    m_shared->frames->acceptGeneration(m_generation);
    auto shared = m_shared;
    shared->worker->post([shared] { libvlc_media_player_stop(shared->player); });
}

bool LibVLCPlayer::hasMedia() const
{
    return m_media != nullptr;
}

VLCPlayerState LibVLCPlayer::state() const
{
    // While posted work is pending, the state is reported as opening, whatever libVLC last said.
    if (!idle())
        return VLCPlayerState::opening;
    switch (libvlc_media_player_get_state(m_shared->player)) {
    case libvlc_NothingSpecial:
        return VLCPlayerState::nothingSpecial;
    case libvlc_Opening:
        return VLCPlayerState::opening;
    case libvlc_Buffering:
        return VLCPlayerState::buffering;
    case libvlc_Playing:
        return VLCPlayerState::playing;
    case libvlc_Paused:
        return VLCPlayerState::paused;
    case libvlc_Stopped:
        return VLCPlayerState::stopped;
    case libvlc_Ended:
        return VLCPlayerState::ended;
    case libvlc_Error:
        return VLCPlayerState::error;
    }
    return VLCPlayerState::nothingSpecial;
}

bool LibVLCPlayer::isPlaying() const
{
    return idle() && libvlc_media_player_is_playing(m_shared->player) != 0;
}

std::optional<qint64> LibVLCPlayer::time() const
{
    if (!idle())
        return std::nullopt;
    const libvlc_time_t time = libvlc_media_player_get_time(m_shared->player);
    // A negative time from libVLC becomes nullopt.
    if (time < 0)
        return std::nullopt;
    return qint64(time);
}

std::optional<qint64> LibVLCPlayer::length() const
{
    if (!idle() || !m_media)
        return std::nullopt;
    const libvlc_time_t length = libvlc_media_player_get_length(m_shared->player);
    if (length < 0)
        return std::nullopt;
    return qint64(length);
}

bool LibVLCPlayer::isSeekable() const
{
    return idle() && libvlc_media_player_is_seekable(m_shared->player) != 0;
}

std::optional<QSize> LibVLCPlayer::videoSize() const
{
    if (!idle())
        return std::nullopt;
    unsigned width = 0;
    unsigned height = 0;
    if (libvlc_video_get_size(m_shared->player, 0, &width, &height) != 0)
        return std::nullopt;
    return QSize(int(width), int(height));
}

void LibVLCPlayer::setPosition(double fraction)
{
    runOrQueue([fraction](libvlc_media_player_t *player) { libvlc_media_player_set_position(player, float(fraction)); });
}

void LibVLCPlayer::setTime(qint64 milliseconds)
{
    runOrQueue([milliseconds](libvlc_media_player_t *player) { libvlc_media_player_set_time(player, milliseconds); });
}

bool LibVLCPlayer::setVolume(int volume)
{
    if (!m_shared->player)
        return false;
    // When idle, the result is libVLC's own answer; when the change is queued, true only means it
    // was posted.
    if (idle())
        return libvlc_audio_set_volume(m_shared->player, volume) == 0;
    runOrQueue([volume](libvlc_media_player_t *player) { libvlc_audio_set_volume(player, volume); });
    return true;
}

QList<VLCTrackDescription> LibVLCPlayer::audioTracks() const
{
    if (!idle())
        return {};
    return descriptions(libvlc_audio_get_track_description(m_shared->player));
}

int LibVLCPlayer::currentAudioTrack() const
{
    return idle() ? libvlc_audio_get_track(m_shared->player) : -1;
}

void LibVLCPlayer::setAudioTrack(int id)
{
    runOrQueue([id](libvlc_media_player_t *player) { libvlc_audio_set_track(player, id); });
}

QList<VLCTrackDescription> LibVLCPlayer::textTracks() const
{
    if (!idle())
        return {};
    return descriptions(libvlc_video_get_spu_description(m_shared->player));
}

int LibVLCPlayer::currentTextTrack() const
{
    return idle() ? libvlc_video_get_spu(m_shared->player) : -1;
}

void LibVLCPlayer::setTextTrack(int id)
{
    runOrQueue([id](libvlc_media_player_t *player) { libvlc_video_set_spu(player, id); });
}

bool LibVLCPlayer::addSubtitleFile(const QUrl &file)
{
    if (!m_shared->player || !file.isValid())
        return false;
    // The posted call captures the bytes by value, so it still owns the URI when it runs.
    const QByteArray uri = file.toString(QUrl::FullyEncoded).toUtf8();
    if (idle())
        return libvlc_media_player_add_slave(m_shared->player, libvlc_media_slave_type_subtitle, uri.constData(), true) == 0;
    runOrQueue([uri](libvlc_media_player_t *player) {
        libvlc_media_player_add_slave(player, libvlc_media_slave_type_subtitle, uri.constData(), true);
    });
    return true;
}

// Reads from the media rather than the player, so it does not wait for idle. Details are filled
// only when libVLC provides them, as hasAudioDetails and hasVideoDetails show; text and other
// tracks carry only codec and bitrate.
QList<VLCTrackInfo> LibVLCPlayer::trackInfo() const
{
    if (!m_media)
        return {};
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(m_media.get(), &tracks);
    QList<VLCTrackInfo> infos;
    for (unsigned i = 0; i < count; ++i) {
        const libvlc_media_track_t *track = tracks[i];
        VLCTrackInfo info;
        info.codec = track->i_codec;
        info.bitrate = track->i_bitrate;
        switch (track->i_type) {
        case libvlc_track_audio:
            info.type = VLCTrackInfo::Type::audio;
            if (track->audio) {
                info.hasAudioDetails = true;
                info.channels = track->audio->i_channels;
                info.rate = track->audio->i_rate;
            }
            break;
        case libvlc_track_video:
            info.type = VLCTrackInfo::Type::video;
            if (track->video) {
                info.hasVideoDetails = true;
                info.width = track->video->i_width;
                info.height = track->video->i_height;
                info.frameRateNum = track->video->i_frame_rate_num;
                info.frameRateDen = track->video->i_frame_rate_den;
            }
            break;
        case libvlc_track_text:
            info.type = VLCTrackInfo::Type::text;
            break;
        default:
            break;
        }
        infos.append(info);
    }
    if (tracks)
        libvlc_media_tracks_release(tracks, count);
    return infos;
}

std::optional<qint32> LibVLCPlayer::readBytesCounter() const
{
    // Returns nullopt when there is no media or libVLC reports no statistics.
    if (!m_media)
        return std::nullopt;
    libvlc_media_stats_t stats {};
    if (!libvlc_media_get_stats(m_media.get(), &stats))
        return std::nullopt;
    return qint32(stats.i_read_bytes);
}
