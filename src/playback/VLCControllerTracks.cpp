/*
 * Turns libVLC's track lists and statistics into the controller's track menu and StreamStats.
 * refreshTracks rebuilds the menu only when counts or selections changed, unless forced, and each
 * selection call forces it after telling the player. readTrackInfo copies codecs, formats and the
 * declared bitrate. readCacheStats derives read throughput and, once the file's bitrate is known,
 * the seconds buffered ahead. measureFluidity compares position with wall time to rate smoothness
 * and count stalls, and a jump it finds resets the buffer baseline readCacheStats uses.
 */
#include "playback/VLCController.h"

#include "foundation/Localized.h"
#include "model/SignalQuality.h"
#include "playback/CodecNames.h"
#include "playback/VLCMediaPlayer.h"

#include <algorithm>
#include <numeric>

namespace {

// Blanks and tabs only: a line break inside a name is libVLC's, not padding.
QString trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QList<MediaTrack> entries(const QList<VLCTrackDescription> &tracks)
{
    QList<MediaTrack> result;
    result.reserve(tracks.size());
    for (qsizetype index = 0; index < tracks.size(); ++index) {
        QString name = trimmedBlanks(tracks.at(index).name);
        // An empty name gets a label from its position: the third track becomes "Pista 3".
        if (name.isEmpty())
            name = L("Pista") + QLatin1Char(' ') + QString::number(index + 1);
        // The menu index is the position in the list, not libVLC's id; selectAudio and
        // selectSubtitle map it back through the same list.
        result.append({ int(index), name });
    }
    return result;
}

int selectedIndex(const QList<VLCTrackDescription> &tracks, int id)
{
    // Maps libVLC's id of the selected track to its position in the list; -1 when no track has
    // that id.
    for (qsizetype index = 0; index < tracks.size(); ++index) {
        if (tracks.at(index).id == id)
            return int(index);
    }
    return -1;
}

} // namespace

void VLCController::refreshTracks(bool force)
{
    const QList<VLCTrackDescription> audio = m_player->audioTracks();
    const QList<VLCTrackDescription> texts = m_player->textTracks();
    const int currentAudio = selectedIndex(audio, m_player->currentAudioTrack());
    const int currentText = selectedIndex(texts, m_player->currentTextTrack());
    // The stored subtitle menu holds one entry more than the text tracks when there are any, so
    // that is the size to compare with; no text tracks means an empty menu.
    const qsizetype expectedSubtitles = texts.isEmpty() ? 0 : texts.size() + 1;
    // Without force, equal counts and selections keep the current menu, so a renamed track with
    // the same count goes unnoticed.
    if (!force && audio.size() == m_tracks.audio.size() && expectedSubtitles == m_tracks.subtitles.size()
        && currentAudio == m_tracks.currentAudio && currentText == m_tracks.currentSubtitle)
        return;

    TrackMenu menu;
    menu.audio = entries(audio);
    menu.subtitles = TrackMenu::subtitleEntries(entries(texts));
    menu.currentAudio = currentAudio;
    menu.currentSubtitle = currentText;
    setTracks(menu);
}

void VLCController::selectAudio(int index)
{
    const QList<VLCTrackDescription> audio = m_player->audioTracks();
    // Out-of-range indexes change nothing and skip the refresh.
    if (index < 0 || index >= audio.size())
        return;
    m_player->setAudioTrack(audio.at(index).id);
    refreshTracks(true);
}

void VLCController::selectSubtitle(int index)
{
    const QList<VLCTrackDescription> texts = m_player->textTracks();
    // -1 switches subtitles off; any other out-of-range index selects nothing but the menu is
    // still refreshed.
    if (index == -1)
        m_player->setTextTrack(-1);
    else if (index >= 0 && index < texts.size())
        m_player->setTextTrack(texts.at(index).id);
    refreshTracks(true);
}

void VLCController::addSubtitleFile(const QUrl &file)
{
    m_player->addSubtitleFile(file);
    refreshTracks(true);
}

void VLCController::readTrackInfo(StreamStats &stats)
{
    if (!m_player->hasMedia())
        return;
    // Later entries of the same type overwrite earlier ones, so the last audio and the last video
    // track decide the stats.
    for (const VLCTrackInfo &info : m_player->trackInfo()) {
        const QString name = CodecNames::readableVLC(info.codec);
        if (info.type == VLCTrackInfo::Type::audio) {
            stats.audioCodec = name;
            if (info.hasAudioDetails) {
                // Zeros count as unknown and leave the previous values in place.
                if (info.channels != 0)
                    stats.audioChannels = int(info.channels);
                if (info.rate != 0)
                    stats.sampleRate = info.rate;
            }
        } else if (info.type == VLCTrackInfo::Type::video) {
            stats.videoCodec = name;
            if (info.hasVideoDetails) {
                if (info.width != 0 && info.height != 0)
                    stats.resolution = QSizeF(info.width, info.height);
                // Both parts must be nonzero; 30000/1001 gives about 29.97.
                if (info.frameRateDen != 0 && info.frameRateNum != 0)
                    stats.frameRate = double(info.frameRateNum) / double(info.frameRateDen);
            }
            // Only a video track's bitrate is used; it also seeds observedBitrate until a measured
            // rate exists.
            if (info.bitrate != 0) {
                stats.indicatedBitrate = info.bitrate;
                if (stats.observedBitrate == 0)
                    stats.observedBitrate = info.bitrate;
            }
        }
    }
}

void VLCController::readCacheStats(StreamStats &stats)
{
    const std::optional<qint32> counter = m_player->readBytesCounter();
    if (!counter)
        return;
    const qint64 total = m_readBytes.update(*counter);
    // A total of 0 sets no stats at all.
    if (total == 0)
        return;
    const double bytes = double(total);
    stats.transferredBytes = total;

    const qint64 at = now();
    // A total below the last one restarts the baseline instead of giving a negative rate.
    if (m_lastReadAt && m_lastReadBytes <= bytes) {
        const double seconds = double(at - *m_lastReadAt) / 1000.0;
        // Rates are taken over at least 0.9 s; shorter gaps keep the old baseline so the span
        // keeps growing.
        if (seconds >= 0.9) {
            const double rate = (bytes - m_lastReadBytes) * 8 / seconds;
            // Smoothed 30/70 with the previous value: 500,000 bytes in 2 s give 2,000,000 bit/s,
            // and with a previous 1,000,000 the result is 1,300,000.
            stats.observedBitrate = stats.observedBitrate == 0 ? rate : 0.3 * rate + 0.7 * stats.observedBitrate;
            m_lastReadBytes = bytes;
            m_lastReadAt = at;
        }
    } else {
        m_lastReadBytes = bytes;
        m_lastReadAt = at;
    }

    // The buffer is estimated only once the file bitrate is known (above 1000 bit/s) and playback
    // has a position.
    if (m_fileBitrate > 1000 && m_position > 0) {
        // A position more than a second behind the baseline means a seek back, so a new baseline
        // is taken.
        if (m_cacheBaselineBytes != 0 && m_position >= m_cacheBaselinePosition - 1) {
            const double played = (m_position - m_cacheBaselinePosition) * m_fileBitrate / 8;
            // Bytes read since the baseline minus those the played seconds consumed, back in
            // seconds: at 4,000,000 bit/s, 10 MB read and 15 s played leave 2.5 MB, which is 5 s.
            const double ahead = ((bytes - m_cacheBaselineBytes) - played) * 8 / m_fileBitrate;
            stats.bufferedSeconds = std::clamp(ahead, 0.0, vodBufferSeconds + 5);
            stats.bufferUnknown = false;
        } else {
            m_cacheBaselineBytes = bytes;
            m_cacheBaselinePosition = m_position;
        }
    }
}

void VLCController::measureFluidity(StreamStats &stats, bool playing)
{
    const qint64 at = now();
    const auto record = [&] {
        m_lastSampleAt = at;
        m_lastSamplePosition = m_position;
    };
    // The first call only records a sample.
    if (!m_lastSampleAt)
        return record();
    const double seconds = double(at - *m_lastSampleAt) / 1000.0;
    // Samples under 50 ms apart are too short to time; they only move the baseline.
    if (seconds <= 0.05)
        return record();
    const double advance = m_position - m_lastSamplePosition;
    // A step back of over half a second, or forward beyond three times real time plus one second
    // (past 7 s over 2 s), is a jump.
    if (advance < -0.5 || advance > 3 * seconds + 1) {
        m_rateWindow.clear();
        // Whoever jumped (the resume, a picture-in-picture seek, libVLC itself), bytes read before the jump
        // say nothing about the buffer after it: the estimate starts again, as after seek().
        m_cacheBaselineBytes = 0;
        m_cacheBaselinePosition = 0;
        return record();
    }
    // Paused ticks move the baseline but add no rate.
    if (!playing)
        return record();

    double rate = advance / seconds;
    // Negative or NaN rates count as 0.
    if (!(rate > 0))
        rate = 0;
    const bool wasStalling = !m_rateWindow.isEmpty() && m_rateWindow.last() < 0.25;
    const bool full = m_rateWindow.size() == 16;
    // Each rate is capped at 1.2 so a catch-up burst cannot hide earlier stalls; the window keeps
    // the last 16.
    m_rateWindow.append(std::min(rate, 1.2));
    if (full)
        m_rateWindow.removeFirst();
    // Fewer than four samples give no verdict yet.
    if (m_rateWindow.size() < 4)
        return record();

    // A stall counts when the rate drops under 0.25 after a sample that was not, so a long stall
    // counts once.
    if (m_rateWindow.last() < 0.25 && !wasStalling)
        stats.stalls += 1;
    const double mean = std::accumulate(m_rateWindow.cbegin(), m_rateWindow.cend(), 0.0) / double(m_rateWindow.size());
    stats.playbackRate = mean;
    // The mean of the window picks the quality: 0.9 is good, 0.7 fair.
    if (mean >= 0.95)
        stats.quality = SignalQuality::excellent;
    else if (mean >= 0.85)
        stats.quality = SignalQuality::good;
    else if (mean >= 0.6)
        stats.quality = SignalQuality::fair;
    else
        stats.quality = SignalQuality::poor;
    record();
}
