#pragma once

#include "model/TrackMenu.h"
#include "playback/PlayerBackend.h"

#include <QList>
#include <QStringList>

#include <optional>

// The audio and subtitle menus of what a PlayerBackend plays, and the selections they make.
// A menu entry's id is the track's position among the streams of its kind (0, 1, 2 …).
namespace PlayerTracks {

QList<PlayerStream> ofKind(const QList<PlayerStream> &streams, PlayerStream::Kind kind);

// The name shown in the menu: the track's own title, else the name of its language ("Inglés"),
// else "Pista" and its number.
QString displayName(const PlayerStream &stream, int position);

// With subtitles hidden, no subtitle entry is current, whatever the engine has selected.
TrackMenu menu(const QList<PlayerStream> &streams, const QStringList &selectedIds, bool subtitlesShown = true);

// The whole new selection (a selection replaces the previous one, so the streams of the other
// kinds are listed again) with the stream of `kind` replaced by `id`, or none of that kind.
QStringList selectionWith(const QList<PlayerStream> &streams, const QStringList &selectedIds, PlayerStream::Kind kind,
                          const std::optional<QString> &id);

} // namespace PlayerTracks
