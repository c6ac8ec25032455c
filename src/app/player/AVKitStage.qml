import QtQuick
import Nabrio

// The playback stage on the platform engine (GStreamer).
PlaybackStage {
    engine: "avkit"
}
