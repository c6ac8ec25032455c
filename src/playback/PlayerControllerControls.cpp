/*
 * Carries the user's controls to the player: track choice, the variant cap, seeking, the live
 * edge, volume and mute, play and pause, and the fluidity clock. Track changes go through
 * PlayerTracks to build the player's full selection, and each ends with refreshTracks, so the menu
 * is rebuilt from what the player reports rather than from what was asked. Volume and mute keep
 * the published values and the player's own mute flag in step.
 */
#include "playback/PlayerController.h"

#include "playback/PlayerTracks.h"

#include <cmath>

void PlayerController::refreshTracks()
{
    // Without media the player has no streams, so the published menu stays as it was.
    if (!m_player->hasMedia())
        return;
    setTracks(PlayerTracks::menu(m_player->streams(), m_player->selectedStreamIds(), m_player->subtitlesShown()));
}

void PlayerController::selectAudio(int index)
{
    if (!m_player->hasMedia())
        return;
    // The streams are read once, so the audio index and the selection list refer to the same list.
    const QList<PlayerStream> streams = m_player->streams();
    const QList<PlayerStream> audio = PlayerTracks::ofKind(streams, PlayerStream::Kind::audio);
    // The index counts audio streams only, as the menu's positions do; an index out of range
    // changes nothing.
    if (index < 0 || index >= audio.size())
        return;
    m_player->selectStreams(
        PlayerTracks::selectionWith(streams, m_player->selectedStreamIds(), PlayerStream::Kind::audio, audio.at(index).id));
    refreshTracks();
}

void PlayerController::selectSubtitle(int index)
{
    if (!m_player->hasMedia())
        return;
    const QList<PlayerStream> streams = m_player->streams();
    const QList<PlayerStream> text = PlayerTracks::ofKind(streams, PlayerStream::Kind::text);
    // With no text streams even -1 does nothing, and the menu is not refreshed.
    if (text.isEmpty())
        return;
    if (index == -1) {
        m_player->setSubtitlesShown(false);
    } else if (index >= 0 && index < text.size()) {
        const QStringList selected = m_player->selectedStreamIds();
        // A stream that is already selected is only shown, not selected again.
        if (!selected.contains(text.at(index).id))
            m_player->selectStreams(PlayerTracks::selectionWith(streams, selected, PlayerStream::Kind::text, text.at(index).id));
        m_player->setSubtitlesShown(true);
    }
    refreshTracks();
}

void PlayerController::selectVariant(const std::optional<StreamVariant> &variant)
{
    // The choice is published even without media; the cap reaches the player only when it holds
    // media. Example: peak 2,000,000 gives a cap of 2,100,000; none gives 0.
    setChosenVariant(variant);
    if (m_player->hasMedia())
        m_player->setMaxBitrate(variant ? quint64(std::llround(variant->peakBitRate * 1.05)) : 0);
}

QString PlayerController::variantLabel() const
{
    if (m_chosenVariant)
        return m_chosenVariant->label();
    // With no variants known there is one stream; with some and none chosen, the player picks.
    return m_variants.isEmpty() ? QStringLiteral("única") : QStringLiteral("automática");
}

void PlayerController::seek(double target)
{
    double lower = m_seekableStart;
    double upper = m_seekableEnd;
    // With a known duration the range is 0 to the duration; otherwise it is the seekable window.
    if (m_duration > 0) {
        lower = 0;
        upper = m_duration;
    }
    // Example: duration 100 and target 150 give t = 99; a range of 1 s or less is not sought at
    // all.
    if (!(upper - 1 > lower))
        return;
    // The last second of the range is never sought to.
    const double t = std::max(lower, std::min(target, upper - 1));
    // A jump of more than 3 s while playing is marked as buffering at once, so the
    // bufferingChanged handler does not count the wait that follows as a stall.
    if (std::abs(t - m_position) > 3 && m_state == State::playing)
        setIsBuffering(true);
    setPosition(t);
    // Going back before the end lets the end be reported again.
    if (m_duration > 0 && t < m_duration)
        m_endReported = false;
    m_player->seek(t, PlayerBackend::SeekMode::exact);
}

std::optional<std::pair<double, double>> PlayerController::liveWindow() const
{
    if (m_seekableEnd - m_seekableStart > 30)
        return std::make_pair(m_seekableStart, m_seekableEnd);
    return std::nullopt;
}

bool PlayerController::atLiveEdge() const
{
    const double end = m_seekableEnd;
    // With no seekable end known, playback counts as being at the edge.
    if (end <= 0)
        return true;
    return end - m_position < 12;
}

void PlayerController::goLive()
{
    const double end = m_seekableEnd;
    if (end <= 0)
        return;
    // Two seconds before the end, inside the last second that seek never reaches.
    seek(end - 2);
    m_player->play();
}

void PlayerController::setVolume(double value)
{
    // Clamped to 0…1: 1.4 becomes 1 and -0.2 becomes 0.
    const double v = value <= 0 ? 0 : (value > 1 ? 1 : value);
    if (m_volume != v) {
        m_volume = v;
        Q_EMIT volumeChanged();
    }
    m_player->setVolume(float(v));
    // Raising the volume above zero also unmutes, both the published flag and the player.
    if (v > 0 && m_muted) {
        publishMuted(false);
        if (m_player->isMuted())
            m_player->setMuted(false);
    }
}

void PlayerController::toggleMute()
{
    setMuted(!m_muted);
}

void PlayerController::setMuted(bool muted)
{
    publishMuted(muted);
    if (m_player->isMuted() != muted)
        m_player->setMuted(muted);
}

void PlayerController::applyVolume()
{
    // Brings the player's flag in line with the published one; the volume is not touched.
    if (m_player->isMuted() != m_muted)
        m_player->setMuted(m_muted);
}

void PlayerController::setClock(Clock clock)
{
    // A null clock is replaced by milliseconds of PlaybackQuality::Clock, which measureFluidity
    // turns back into that clock's time points.
    m_clock = clock ? std::move(clock) : Clock([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(PlaybackQuality::Clock::now().time_since_epoch()).count());
    });
}

void PlayerController::togglePlayback()
{
    // Asks the player for its state instead of using the published flag.
    if (m_player->isPlaying())
        m_player->pause();
    else
        m_player->play();
}
