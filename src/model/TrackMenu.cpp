/*
 * Builds the subtitle menu entries and hashes tracks and menus over the same fields that their
 * defaulted equality compares.
 */
#include "model/TrackMenu.h"

#include "foundation/Localized.h"

MediaTrack MediaTrack::subtitlesOff()
{
    return {-1, L("Sin subtítulos")};
}

size_t qHash(const MediaTrack &track, size_t seed) noexcept
{
    return qHashMulti(seed, track.id, track.name);
}

QList<MediaTrack> TrackMenu::subtitleEntries(const QList<MediaTrack> &tracks)
{
    // An empty track list gives an empty menu rather than a lone "off" entry.
    if (tracks.isEmpty())
        return {};
    QList<MediaTrack> entries;
    // Reserves one extra place for the "off" entry that leads the list.
    entries.reserve(tracks.size() + 1);
    entries.append(MediaTrack::subtitlesOff());
    entries.append(tracks);
    return entries;
}

size_t qHash(const TrackMenu &menu, size_t seed) noexcept
{
    return qHashMulti(seed, qHashRange(menu.audio.begin(), menu.audio.end()),
                      qHashRange(menu.subtitles.begin(), menu.subtitles.end()), menu.currentAudio,
                      menu.currentSubtitle);
}
