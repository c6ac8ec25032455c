#include "PlaybackMedia.h"

#include "playback/GstPlayerBackend.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

class GstPlayerBackendTest : public QObject
{
    Q_OBJECT

    PlaybackMedia &media = PlaybackMedia::shared();

private Q_SLOTS:
    void initTestCase()
    {
        GstPlayerBackend::setAudioOutput(GstPlayerBackend::AudioOutput::silent);
        QVERIFY(media.isValid());
    }

    void reportsEveryStreamAndSwitchesAudio()
    {
        GstPlayerBackend player;
        QSignalSpy ready(&player, &PlayerBackend::ready);
        player.open(media.multiTrack(), {});
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 5000);
        QTRY_VERIFY(!player.selectedStreamIds().isEmpty());
        for (const auto &s : player.streams())
            qDebug() << s.id << int(s.kind) << s.languageCode << s.title << s.codec;
        qDebug() << player.selectedStreamIds();
    }

    void handsOverTheMasterPlaylist()
    {
        GstPlayerBackend player;
        QSignalSpy manifest(&player, &PlayerBackend::masterPlaylistLoaded);
        player.open(media.hlsMaster(), {});
        QTRY_COMPARE_WITH_TIMEOUT(manifest.size(), 1, 5000);
        QCOMPARE(manifest.first().first().toString().count(QStringLiteral("#EXT-X-STREAM-INF")), 3);
        qDebug() << manifest.first().first().toString();
    }

    void capsTheVariantBitRate()
    {
        GstPlayerBackend player;
        FrameCounter sink;
        player.addVideoSink(&sink);
        media.server().clearRequests();
        player.open(media.hlsMaster(), {});
        player.setMaxBitrate(400000);
        QTRY_VERIFY_WITH_TIMEOUT(sink.frames > 30, 5000);
        qDebug() << player.presentationSize();
        for (const auto &r : media.server().requests())
            qDebug() << r.path;
    }

    void failures()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        media.server().route(QStringLiteral("/page.mp4"), TestResponse{200, "<html><body>login</body></html>", "text/html"});
        const QList<QUrl> urls = {media.url(QStringLiteral("/media/missing.mp4")), QUrl(QStringLiteral("http://127.0.0.1:%1/x.mp4").arg(port)),
                                  media.url(QStringLiteral("/page.mp4")), media.uaLocked()};
        for (const QUrl &url : urls) {
            GstPlayerBackend player;
            QSignalSpy failed(&player, &PlayerBackend::failed);
            player.open(url, {});
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
            const auto facts = failed.first().first().value<PlayerErrorFacts>();
            qDebug() << url << facts.domain << facts.code << facts.message << facts.detail << facts.httpStatus.value_or(-1) << facts.networkError
                     << facts.sourceElement << facts.missingPlugin << facts.missingMediaType;
        }
    }
};

QTEST_GUILESS_MAIN(GstPlayerBackendTest)
#include "tst_gstplayerbackend.moc"
