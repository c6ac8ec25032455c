#pragma once

#include "model/AppSettings.h"
#include "model/PlaybackErrorContext.h"
#include "playback/PlaybackEngineKind.h"

#include <QSet>
#include <QString>
#include <QUrl>

// Which engine plays an address, and which platform-engine failures mean that libVLC should
// take the stream over.
namespace EngineChooser {

// The 17 lower-case path extensions whose files the platform engine does not open.
const QSet<QString> &unsupportedByAVKit();

// The lower-cased extension of the address's path; the query and fragment take no part.
QString pathExtension(const QUrl &url);

// The engine rule: "avkit" and "vlc" name their engine; "auto" sends the unsupported
// extensions to libVLC and everything else, addresses without an extension included,
// to the platform engine.
PlaybackEngineKind engineFor(VideoEngine setting, const QUrl &url);

// The platform engine cannot open the container or decode its codecs (see EngineErrors.h
// for which GStreamer reports stand for this).
bool isFormatError(const PlaybackErrorContext &context);

} // namespace EngineChooser
