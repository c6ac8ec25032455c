#include "app/Application.h"
#include "app/RemoteImageProvider.h"
#include "sources/ImageLoader.h"

#include "TestEnvironment.h"
#include "TestServer.h"

#include <QBuffer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The values of QtQuick Image.status, compared with the element's "status" property read as an
// int.
enum ImageStatus { Null = 0, Ready = 1, Loading = 2, Error = 3 };

QByteArray pngBytes()
{
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Global because a Qt message handler is a plain function with no context of its own.
QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

} // namespace

class RemoteImageProviderTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    QTemporaryDir m_cacheFolder;
    std::unique_ptr<ImageLoader> m_loader;
    std::unique_ptr<QQmlEngine> m_engine;
    TestServer m_server;

    // The source is set after creation, on an asynchronous Image; the result is null if the
    // component fails to build.
    std::unique_ptr<QObject> makeImage(const QString &source)
    {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nImage { asynchronous: true }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        if (image)
            image->setProperty("source", QUrl(source));
        return image;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.route(QStringLiteral("/*"), [](const RecordedRequest &request) {
            if (request.path.contains(QLatin1String("missing")))
                return TestResponse::text("gone", 404);
            TestResponse response;
            response.body = pngBytes();
            response.contentType = "image/png";
            return response;
        });
    }

    void init()
    {
        m_loader = std::make_unique<ImageLoader>(m_cacheFolder.path());
        m_engine = std::make_unique<QQmlEngine>();
        // The engine takes ownership of the provider.
        m_engine->addImageProvider(QLatin1String(RemoteImageProvider::providerId), new RemoteImageProvider(*m_loader));
        m_server.clearRequests();
    }

    void cleanup()
    {
        m_engine.reset();
        m_loader.reset();
    }

    // QML keeps its own cache of shown images across engines, so every row asks for an
    // address of its own.
    void showsTheImageOfTheAddress_data()
    {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<bool>("encoded");
        QTest::newRow("plain") << QStringLiteral("/logos/one.png") << false;
        QTest::newRow("query") << QStringLiteral("/logo.php?id=7&size=big") << false;
        QTest::newRow("encoded") << QStringLiteral("/logo.php?id=8&size=big") << true;
        QTest::newRow("encoded escapes") << QStringLiteral("/a%20b/c%2Fd.png?x=%26y") << true;
    }

    // The source is built either by imageSource or by putting the prefix before the fully encoded
    // address, and both must lead to exactly one request with the same encoded path and query. In
    // the escapes row, %2F must reach the server still encoded, not as a real slash. The loader's
    // cache must also hold the image.
    void showsTheImageOfTheAddress()
    {
        QFETCH(QString, pathAndQuery);
        QFETCH(bool, encoded);
        const QUrl address = m_server.url(pathAndQuery);
        const QString source = encoded ? RemoteImageProvider::imageSource(address).toString(QUrl::FullyEncoded)
                                       : QStringLiteral("image://remote/") + address.toString(QUrl::FullyEncoded);
        const auto image = makeImage(source);
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), int(Ready));
        QCOMPARE(image->property("implicitWidth").toReal(), 12.0);

        // The row's first and only request; any second request would be a duplicate download.
        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest request = m_server.requests().constFirst();
        QCOMPARE(request.path, address.path(QUrl::FullyEncoded));
        QCOMPARE(request.query.toString(QUrl::FullyEncoded), address.query(QUrl::FullyEncoded));
        QVERIFY(!m_loader->cachedImage(address).isNull());
    }

    // Two Images with one source must cause a single request to the server.
    void viewsOfOneAddressShareOneDownload()
    {
        const QUrl address = m_server.url(QStringLiteral("/shared.png"));
        const QString source = RemoteImageProvider::imageSource(address).toString();
        const auto first = makeImage(source);
        const auto second = makeImage(source);
        QTRY_COMPARE(first->property("status").toInt(), int(Ready));
        QTRY_COMPARE(second->property("status").toInt(), int(Ready));
        QCOMPARE(m_server.requestsTo(QStringLiteral("/shared.png")).size(), 1);
    }

    void failedImageReportsAnErrorWithoutTheCredentials()
    {
        const QUrl address = m_server.url(QStringLiteral("/missing.png?password=s3cr3tpass"));
        capturedMessages.clear();
        // The handler is put back right after the wait and before any check, so a failed check
        // does not leave capturing in place.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        const auto image = makeImage(RemoteImageProvider::imageSource(address).toString());
        const bool failed = QTest::qWaitFor([&] { return image->property("status").toInt() == Error; }, 10000);
        qInstallMessageHandler(previous);
        QVERIFY(failed);
        QVERIFY(m_loader->hasFailed(address));
        // At least one message must be logged, and the password from the query must appear in none
        // of them.
        QVERIFY(!capturedMessages.isEmpty());
        for (const QString &message : std::as_const(capturedMessages))
            QVERIFY2(!message.contains(QLatin1String("s3cr3tpass")), qPrintable(message));
    }

    void idsGiveBackTheAddress_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::newRow("plain") << QUrl(QStringLiteral("http://host.example:8080/logo.png"));
        QTest::newRow("query and fragment") << QUrl(QStringLiteral("https://host.example/i.php?a=1&b=%2B#frag"));
        QTest::newRow("escaped path") << QUrl(QStringLiteral("http://host.example/a%20b/c%25d.jpg"));
    }

    void idsGiveBackTheAddress()
    {
        QFETCH(QUrl, address);
        const QUrl source = RemoteImageProvider::imageSource(address);
        QCOMPARE(source.scheme(), QStringLiteral("image"));
        QCOMPARE(source.host(), QStringLiteral("remote"));
        // What the QML engine hands the provider.
        const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        QCOMPARE(RemoteImageProvider::addressFromId(id), address);
        QVERIFY(RemoteImageProvider::imageSource(QUrl()).isEmpty());
    }

    void theMainWindowRegistersTheProvider()
    {
        // The application is configured before the main window loads, and loading it must register
        // the provider on the engine.
        NabrioApp::configureApplication();
        QQmlApplicationEngine engine;
        QVERIFY(NabrioApp::loadMainWindow(engine));
        QVERIFY(engine.imageProvider(QLatin1String(RemoteImageProvider::providerId)));
    }
};

QTEST_MAIN(RemoteImageProviderTest)
#include "tst_remoteimageprovider.moc"
