#pragma once

// The engine a player screen uses.
enum class PlaybackEngineKind {
    avkit, // the platform media player (GStreamer on Linux); the name is kept for the stored settings value
    vlc, // libVLC
    needsVLC, // libVLC would be needed but cannot be used
};
