#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

// One selectable audio or subtitle track; identified by `id`.
struct MediaTrack {
    // The number by which the engine that built the entry selects the track; -1 switches subtitles off.
    int id = 0;
    QString name;

    bool operator==(const MediaTrack &) const = default;

    // The entry that switches subtitles off: id -1, "Sin subtítulos".
    static MediaTrack subtitlesOff();
};

size_t qHash(const MediaTrack &track, size_t seed = 0) noexcept;

// The audio and subtitle menus of the current stream and the current choice.
struct TrackMenu {
    QList<MediaTrack> audio;
    // When the stream has subtitle tracks, the first entry switches subtitles off.
    QList<MediaTrack> subtitles;
    int currentAudio = -1;
    int currentSubtitle = -1;

    bool operator==(const TrackMenu &) const = default;

    // The subtitle entries for these tracks: the "off" entry first, none at all without tracks.
    static QList<MediaTrack> subtitleEntries(const QList<MediaTrack> &tracks);
};

size_t qHash(const TrackMenu &menu, size_t seed = 0) noexcept;
