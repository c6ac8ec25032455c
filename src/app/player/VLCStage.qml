import QtQuick
import Nabrio

// The playback stage on libVLC.
PlaybackStage {
    engine: "vlc"
}
