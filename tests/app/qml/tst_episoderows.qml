import QtQuick
import QtTest
import Nabrio
import NabrioTest

Item {
    id: root
    width: 900
    height: 400

    TestCase {
        name: "EpisodeRows"
        when: windowShown

        Component {
            id: compactRow
            EpisodeRow {
                width: 270
            }
        }

        Component {
            id: largeRow
            EpisodeOverviewRow {
                width: 860
            }
        }

        function init() {
            TestHooks.setLanguage("spanish")
        }
        function cleanup() {
            TestHooks.setLanguage("system")
        }

        function test_compactRow_data() {
            return [
                { tag: "pending", playing: false, pill: true, watched: false },
                { tag: "pending and playing", playing: true, pill: false, watched: true },
                { tag: "not watched", playing: false, pill: false, watched: false },
            ]
        }
        function test_compactRow(data) {
            const row = createTemporaryObject(compactRow, root, {
                number: 3, title: "Piloto", isPlaying: data.playing, showsPill: data.pill, isWatched: data.watched,
                titleSecondary: false, clock: "45:00", showsResumeBar: true, resume: 0.5
            })
            verify(row)
            waitForRendering(row)
            const pill = findChild(row, "episodeRowPill")
            compare(pill.visible, data.pill)
            // The watched mark keeps its place either way.
            const mark = findChild(row, "episodeRowWatched")
            compare(mark.opacity, data.watched ? 1 : 0)
            compare(mark.parent.width, 16)
            compare(findChild(row, "episodeRowResume").visible, true)
        }

        function test_largeRow_data() {
            return [
                { tag: "watched at 0", watched: true, bar: true, fill: 210 },
                { tag: "under way", watched: false, bar: true, fill: 105 },
                { tag: "untouched", watched: false, bar: false, fill: 0 },
            ]
        }
        function test_largeRow(data) {
            const row = createTemporaryObject(largeRow, root, {
                number: 2, title: "El sótano", isWatched: data.watched, isPending: false,
                showsProgressBar: data.bar, progressFill: data.fill, meta: "45 min", plot: "", showsPlot: false
            })
            verify(row)
            waitForRendering(row)
            compare(findChild(row, "episodeWatchedBadge").visible, data.watched)
            compare(findChild(row, "episodeProgressBar").visible, data.bar)
            compare(findChild(row, "episodeProgressFill").width, data.fill)
            compare(findChild(row, "episodeOverviewPlot").visible, false)
            // Without a request there is no download control.
            const download = findChild(row, "downloadButton")
            compare(download.visible, false)
            compare(download.implicitWidth, 0)
        }

        function test_clickPlays() {
            const row = createTemporaryObject(largeRow, root, { number: 1, title: "Piloto" })
            let played = 0
            row.play.connect(function() { played += 1 })
            waitForRendering(row)
            mouseClick(row, row.width - 200, row.height / 2)
            compare(played, 1)
        }
    }
}
