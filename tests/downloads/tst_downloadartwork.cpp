// Offline artwork: poster files fetched from the local test server, and episode names from the
// catalogue and a fake title-metadata service.
#include "DownloadTestSupport.h"

#include "downloads/EpisodeNames.h"
#include "foundation/Localized.h"

#include "TestServer.h"

#include <QtTest>

using State = DownloadRecord::State;

namespace {

// Returns exactly size bytes: an eight-byte header, then each byte is its own index modulo 251.
// Equal sizes give equal pictures, so a test can compare a saved poster against picture(201). For
// example, picture(10) is the header followed by bytes 8 and 9.
QByteArray picture(int size)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    while (bytes.size() < size)
        bytes.append(char(bytes.size() % 251));
    return bytes.left(size);
}

class FakeMetadata final : public DownloadMetadata
{
public:
    // Records each asked item. With hold, the promise waits in held until release(); otherwise it
    // finishes at once with the current title.
    QFuture<std::optional<TMDBTitle>> basic(const MediaItem &item) override
    {
        asked.append(item);
        auto promise = std::make_shared<QPromise<std::optional<TMDBTitle>>>();
        promise->start();
        QFuture<std::optional<TMDBTitle>> future = promise->future();
        if (hold) {
            held.append(promise);
            return future;
        }
        promise->addResult(title);
        promise->finish();
        return future;
    }
    QFuture<QMap<qint64, TMDBEpisode>> episodes(qint64, qint64) override
    {
        ++episodeCalls;
        QPromise<QMap<qint64, TMDBEpisode>> promise;
        promise.start();
        promise.addResult(season);
        promise.finish();
        return promise.future();
    }
    void release()
    {
        for (const auto &promise : std::as_const(held)) {
            // title is read at release time, so a held answer carries whatever title is set by
            // then.
            promise->addResult(title);
            promise->finish();
        }
        held.clear();
    }

    std::optional<TMDBTitle> title;
    QMap<qint64, TMDBEpisode> season;
    QList<MediaItem> asked;
    int episodeCalls = 0;
    bool hold = false;
    QList<std::shared_ptr<QPromise<std::optional<TMDBTitle>>>> held;
};

} // namespace

class TestDownloadArtwork : public QObject
{
    Q_OBJECT

private:
    // One server serves the whole test case; init() clears its request log so each test counts
    // from zero.
    TestServer m_server;

    // Sets the metadata on the current engine only. Any later seed() or start() builds an engine
    // without it, so tests call this after seeding.
    std::shared_ptr<FakeMetadata> withMetadata(EngineFixture &fixture)
    {
        auto metadata = std::make_shared<FakeMetadata>();
        fixture.engine().setMetadata(metadata);
        return metadata;
    }

    static std::optional<QString> posterOf(EngineFixture &fixture, const QString &id)
    {
        const std::optional<DownloadRecord> record = fixture.engine().record(id);
        // nullopt both for a record with no poster and for an unknown record.
        return record ? record->posterFile : std::nullopt;
    }

    // Waits until the server has answered and the answer had time to be handled.
    void settle(const QString &path, int count = 1)
    {
        // Waits until exactly count requests have reached the path. The extra wait covers the
        // handling after the reply, which the request count cannot show.
        QTRY_COMPARE(m_server.requestsTo(path).size(), count);
        QTest::qWait(150);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(m_server.start());
        // /200 and /201 sit on either side of the 200-byte threshold. /missing is a 404 whose body
        // is over 5000 bytes, and /huge is 11,000,000 bytes.
        m_server.route(QStringLiteral("/200"), TestResponse { 200, picture(200), "image/png" });
        m_server.route(QStringLiteral("/201"), TestResponse { 200, picture(201), "image/png" });
        m_server.route(QStringLiteral("/still"), TestResponse { 200, picture(4000), "image/jpeg" });
        m_server.route(QStringLiteral("/logo"), TestResponse { 200, picture(3000), "image/jpeg" });
        m_server.route(QStringLiteral("/missing"), TestResponse { 404, QByteArray("<html>") + QByteArray(5000, 'x') + "</html>", "text/html" });
        m_server.route(QStringLiteral("/huge"), TestResponse { 200, picture(11'000'000), "image/jpeg" });
    }
    void init() { m_server.clearRequests(); }

    void keepsPicturesOverTwoHundredBytes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("kept");
        // Only the 201-byte picture is expected to be kept: 200 bytes is too small, a large error
        // page is refused for its status, and the 11 MB body is over the limit.
        QTest::newRow("200 bytes") << "/200" << false;
        QTest::newRow("201 bytes") << "/201" << true;
        QTest::newRow("404 with a page") << "/missing" << false;
        QTest::newRow("over 10 MB") << "/huge" << false;
    }
    void keepsPicturesOverTwoHundredBytes()
    {
        QFETCH(QString, path);
        QFETCH(bool, kept);
        EngineFixture fixture;
        const DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        // Seeded first, since fetchPoster works on a record the engine already holds.
        fixture.seed({ record });
        fixture.engine().fetchPoster(record.id, m_server.url(path));
        settle(path);
        if (!kept) {
            QVERIFY(!posterOf(fixture, record.id));
            // A refused answer leaves no partial file in the Downloads folder.
            QVERIFY(QDir(fixture.downloads()).isEmpty());
            return;
        }
        // The poster is named after the media file plus ".poster". QTRY is used because the write
        // can trail the server's answer.
        QTRY_COMPARE(posterOf(fixture, record.id), std::optional(record.fileName + QStringLiteral(".poster")));
        QFile file(fixture.downloads() + QLatin1Char('/') + *posterOf(fixture, record.id));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), picture(201));
        QVERIFY(fixture.engine().posterURL(*fixture.engine().record(record.id)));
        // Saved.
        fixture.start();
        // The fresh engine reading the same folder still has posterFile, so the field reached the
        // saved list.
        QVERIFY(posterOf(fixture, record.id));
    }

    void fetchesOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        // None of these schemes is fetched, whatever they point at.
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";
        QTest::newRow("qrc") << "qrc:/qt-project.org/qmldir";
    }
    void fetchesOnlyWebAddresses()
    {
        QFETCH(QString, address);
        EngineFixture fixture;
        const DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        fixture.seed({ record });
        fixture.engine().fetchPoster(record.id, QUrl(address));
        // A refused address never reaches the server, so there is no request to wait for; a fixed
        // wait gives the engine time to do anything it would.
        QTest::qWait(150);
        QVERIFY(!posterOf(fixture, record.id));
        QVERIFY(QDir(fixture.downloads()).isEmpty());
    }

    void finishUsesTheRecordsOwnLogo_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::newRow("remote logo") << true;
        QTest::newRow("logo on disk") << false;
    }
    void finishUsesTheRecordsOwnLogo()
    {
        QFETCH(bool, remote);
        EngineFixture fixture;
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        // The same logo either on the test server or as a local file URL.
        record.logo = remote ? m_server.url(QStringLiteral("/logo")) : QUrl::fromLocalFile(QStringLiteral("/tmp/logo.png"));
        fixture.seed({ record });
        // With no address given, the engine is expected to fall back to the record's own logo, and
        // only a remote one gets fetched.
        fixture.engine().fetchPoster(record.id, std::nullopt);
        if (remote) {
            QTRY_VERIFY(posterOf(fixture, record.id).has_value());
        } else {
            QTest::qWait(150);
            QVERIFY(!posterOf(fixture, record.id));
        }
    }

    void posterOfADeletedRecordIsNotSet()
    {
        EngineFixture fixture;
        const DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        fixture.seed({ record });
        fixture.engine().fetchPoster(record.id, m_server.url(QStringLiteral("/201")));
        // Removed before the server answers, so the reply arrives for a record that is gone and
        // must not bring it back.
        fixture.engine().remove(record.id);
        settle(QStringLiteral("/201"));
        QVERIFY(fixture.engine().records().isEmpty());
    }

    void looksUpOncePerRun()
    {
        EngineFixture fixture;
        const DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        fixture.seed({ record });
        auto metadata = withMetadata(fixture);
        fixture.engine().completeArtwork(record.id);
        // Two calls in a row, then one after the wait below, must still produce a single metadata
        // request in this engine's lifetime.
        fixture.engine().completeArtwork(record.id);
        QTest::qWait(100);
        fixture.engine().completeArtwork(record.id);
        QCOMPARE(metadata->asked.size(), 1);
        // The bare item stands in for a title no longer listed.
        QCOMPARE(metadata->asked.first().id, record.itemID);
        QCOMPARE(metadata->asked.first().kind, MediaKind::movie);
        // title is left unset, so the lookup finds nothing and no poster is set.
        QVERIFY(!posterOf(fixture, record.id));
    }

    void movieWithAPosterNeedsNoLookup()
    {
        EngineFixture fixture;
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        record.posterFile = record.fileName + QStringLiteral(".poster");
        fixture.seed({ record });
        // An empty file is written so the record's posterFile names a file that is really there.
        QFile poster(fixture.downloads() + QLatin1Char('/') + *record.posterFile);
        QVERIFY(poster.open(QIODevice::WriteOnly));
        poster.close();
        auto metadata = withMetadata(fixture);
        fixture.engine().completeArtwork(record.id);
        QTest::qWait(50);
        QVERIFY(metadata->asked.isEmpty());
    }

    void episodeWithAPosterGetsItsNameOnly()
    {
        EngineFixture fixture;
        DownloadRecord record = makeEpisode(QStringLiteral("Marea"), 1, 2, State::done);
        record.subtitle = QStringLiteral("Episodio 2");
        record.posterFile = record.fileName + QStringLiteral(".poster");
        fixture.seed({ record });
        QFile poster(fixture.downloads() + QLatin1Char('/') + *record.posterFile);
        QVERIFY(poster.open(QIODevice::WriteOnly));
        poster.close();
        auto metadata = withMetadata(fixture);
        // The backdrop points at /logo, so any image fetch would show up in the server's request
        // log.
        metadata->title = TMDBTitle { .id = 77, .isSeries = true, .backdrop = m_server.url(QStringLiteral("/logo")) };
        metadata->season.insert(2, TMDBEpisode { 2, QStringLiteral("Marea S01E02 La ola"), std::nullopt, m_server.url(QStringLiteral("/still")), std::nullopt });
        fixture.engine().completeArtwork(record.id);
        // The catalogue-style name "Marea S01E02 La ola" is cut down to "La ola", as in
        // usefulEpisodeNames.
        QTRY_COMPARE(fixture.engine().record(record.id)->episodeName, std::optional(QStringLiteral("La ola")));
        QCOMPARE(metadata->asked.first().kind, MediaKind::series);
        QCOMPARE(metadata->asked.first().name, QStringLiteral("Marea"));
        QTest::qWait(100);
        // The record already has a poster, so neither the backdrop nor the still is fetched.
        QVERIFY(m_server.requests().isEmpty());
    }

    void episodeStillBeatsTheOwnLogo()
    {
        EngineFixture fixture;
        DownloadRecord record = makeEpisode(QStringLiteral("Marea"), 1, 2, State::done);
        record.logo = m_server.url(QStringLiteral("/logo"));
        fixture.seed({ record });
        auto metadata = withMetadata(fixture);
        metadata->title = TMDBTitle { .id = 77, .isSeries = true };
        // The episode has a still but no name, and the record has a remote logo too; the still is
        // fetched once and the logo never.
        metadata->season.insert(2, TMDBEpisode { 2, std::nullopt, std::nullopt, m_server.url(QStringLiteral("/still")), std::nullopt });
        fixture.engine().completeArtwork(record.id);
        QTRY_VERIFY(posterOf(fixture, record.id).has_value());
        QCOMPARE(m_server.requestsTo(QStringLiteral("/still")).size(), 1);
        QVERIFY(m_server.requestsTo(QStringLiteral("/logo")).isEmpty());
    }

    void catalogueItemIsAskedFirst()
    {
        EngineFixture fixture;
        DownloadRecord record = makeRecord(QStringLiteral("movie-1"), State::done);
        MediaItem listed;
        listed.id = record.itemID;
        listed.name = QStringLiteral("La película del catálogo");
        listed.kind = MediaKind::movie;
        // The catalogue item's backdrop points at /201, which is large enough to be kept as a
        // poster.
        listed.details.edit().backdrop = AddressText::of(m_server.url(QStringLiteral("/201")));
        // catalogItem answers only for the selected playlist, so without this selection the
        // catalogue would not be consulted.
        fixture.link->selected = testPlaylistID();
        fixture.link->catalogue.insert(listed.id, listed);
        fixture.seed({ record });
        auto metadata = withMetadata(fixture);
        fixture.engine().completeArtwork(record.id);
        QTRY_VERIFY(posterOf(fixture, record.id).has_value());
        // The metadata service is asked with the catalogue's item, carrying its name, not the bare
        // item built from the record.
        QCOMPARE(metadata->asked.first().name, listed.name);
    }

    void recordDeletedDuringTheLookupGetsNothing()
    {
        EngineFixture fixture;
        DownloadRecord record = makeEpisode(QStringLiteral("Marea"), 1, 2, State::done);
        record.subtitle = QStringLiteral("La ola");
        fixture.seed({ record });
        auto metadata = withMetadata(fixture);
        // Holds the metadata answer so that remove() runs while the lookup is still open.
        metadata->hold = true;
        fixture.engine().completeArtwork(record.id);
        fixture.engine().remove(record.id);
        metadata->release();
        QTest::qWait(100);
        QVERIFY(fixture.engine().records().isEmpty());
        // The record is gone and no image is fetched for it once the answer arrives.
        QVERIFY(m_server.requests().isEmpty());
    }

    void usefulEpisodeNames_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("expected"); // "-": nothing

        // The bracketed year on the series name does not stop the cut: the name and the S01E02
        // code before "Mentiras" are dropped.
        QTest::newRow("series name and code cut") << "Marea Alta S01E02 Mentiras" << "Marea Alta (2019)" << "Mentiras";
        // Here the bracket is part of both names, and the " - " separator left after it is
        // trimmed.
        QTest::newRow("series name with a bracket") << "Dunas Rojas (ES) - Piloto" << "Dunas Rojas (ES)" << "Piloto";
        // The prefix matches while ignoring letter case and accents.
        QTest::newRow("prefix without case or accents") << "CANCION TRISTE: Final" << "Canción triste" << "Final";
        // Generic labels, a bare code and a single character carry no name and give nothing.
        QTest::newRow("Spanish episode number") << "Episodio 5" << "Otra" << "-";
        QTest::newRow("Spanish chapter") << "Capítulo 12" << "Otra" << "-";
        QTest::newRow("short form") << "Ep. 3" << "Otra" << "-";
        QTest::newRow("English, no space") << "episode7" << "Otra" << "-";
        QTest::newRow("code only") << "S02E07" << "Otra" << "-";
        QTest::newRow("one character") << "A" << "Otra" << "-";
        // The 1x02 form is not treated as a code, so it survives as the name.
        QTest::newRow("other code form stays") << "1x02" << "Otra" << "1x02";
        QTest::newRow("blank") << "  \n " << "Otra" << "-";
        // Dashes and middle dots are trimmed from both ends, along with spaces.
        QTest::newRow("separators trimmed") << " – La ola · " << "Otra" << "La ola";
    }
    void usefulEpisodeNames()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, series);
        QFETCH(QString, expected);
        QCOMPARE(EpisodeNames::useful(candidate, series).value_or(QStringLiteral("-")), expected);
        // An absent candidate gives nothing for any series.
        QVERIFY(!EpisodeNames::useful(std::nullopt, series));
    }
};

// Runs with a QCoreApplication and no GUI; the moc include below is needed because the Q_OBJECT
// class is in this .cpp.
QTEST_GUILESS_MAIN(TestDownloadArtwork)
#include "tst_downloadartwork.moc"
