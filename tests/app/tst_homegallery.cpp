// The home banner, carousel, rows and cards in the real QML, drawing pictures from a local server
// and a poster from the local TMDB stand-in, hovered and not, with pictures in both languages.
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "home/HeroPresenter.h"
#include "home/HomeFeature.h"

#include "FakeTMDB.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Keychain.h"
#include "foundation/Localized.h"
#include "metadata/TMDBService.h"
#include "store/AppStore.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QTest>

namespace {

// A picture with something to see: a diagonal gradient between two colours and a light disc.
TestResponse picture(int width, int height, QColor from, QColor to)
{
    // Paints an RGB32 image with a gradient that runs from the top-left corner to the bottom-right
    // corner, then adds a cream disc whose radius is 18% of the height. For 1280×720 the disc is
    // centred at (896, 288) with radius 129.6. The image is encoded as PNG straight into the
    // response body, so each route serves real PNG bytes with a matching content type.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 240, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.7, height * 0.4), height * 0.18, height * 0.18);
    // Painting is finished before the image is encoded, so the PNG holds the complete drawing.
    painter.end();
    TestResponse response;
    // The buffer writes into response.body itself, so the PNG bytes need no copy afterwards.
    QBuffer buffer(&response.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    response.contentType = "image/png";
    return response;
}

// The root sizes itself to the sum of the hero, carousel and rows heights plus 40, so the window
// sized from it later fits everything. Every var and url property starts empty and is filled from
// C++ after creation. The delegates pick their values from per-index arrays, and the objectNames
// wide_N, poster_N and channel_N are what the test searches for. Wide card 2 has no art, and wide
// card 1 carries the download badge with its symbol and green tint. The three posters are one with
// a logo, one without, and one whose name holds markup.
const char *galleryQml = R"(
import QtQuick
import Nabrio

Rectangle {
    id: root
    property var hero
    property var slides: []
    property var poster
    property var posterNoLogo
    property var posterMarkup
    property var channel
    property var channelNoLogo
    property url wideArt
    property url wideArt2
    width: 1280
    height: heroItem.height + carousel.height + rows.height + 40
    gradient: Gradient {
        GradientStop { position: 0; color: Colors.backgroundTop }
        GradientStop { position: 1; color: Colors.backgroundBottom }
    }
    Column {
        width: root.width
        spacing: 10
        HomeHero {
            id: heroItem
            objectName: "hero"
            width: root.width
            destacado: root.hero
            hasInfo: true
        }
        HomeCarousel {
            id: carousel
            objectName: "carousel"
            width: root.width
            slides: root.slides
        }
        Column {
            id: rows
            width: root.width
            spacing: 22
            HomeRow {
                objectName: "wideRow"
                width: root.width
                title: "Seguir viendo"
                detail: "3"
                actionTitle: "Ver todo"
                hasAction: true
                cardHeight: 169 + 9 + 40
                model: 3
                delegate: WideCard {
                    required property int index
                    objectName: "wide_" + index
                    width: 300
                    title: ["La Serie de Prueba", "Documental del Mar", "1917"][index]
                    subtitle: ["T2 · E5 · quedan 25 min", "Descargado", "Película"][index]
                    art: [root.wideArt, root.wideArt2, ""][index]
                    progress: [0.5, 0, 0.9][index]
                    badge: ["", "1,4 GB", "T1 · E1"][index]
                    badgeSymbol: ["", "arrow.down.circle.fill", ""][index]
                    badgeTint: index === 1 ? "#2e8b57" : Colors.accent
                }
            }
            HomeRow {
                objectName: "posterRow"
                width: root.width
                title: "Recién añadido"
                cardHeight: 240 + 8 + 20
                model: 3
                delegate: PosterCard {
                    required property int index
                    objectName: "poster_" + index
                    width: 160
                    item: [root.poster, root.posterNoLogo, root.posterMarkup][index]
                    badge: index === 0 ? "NUEVO" : ""
                }
            }
            HomeRow {
                objectName: "channelRow"
                width: root.width
                title: "Canales"
                cardHeight: 135 + 8 + 20
                model: 2
                delegate: ChannelCard {
                    required property int index
                    objectName: "channel_" + index
                    item: [root.channel, root.channelNoLogo][index]
                }
            }
        }
    }
}
)";

// section(..., 1) keeps only the field after the first dash, so "series-7" gives streamID "7" and
// "movie-100" gives "100". The logo is set only for a non-empty URL, so items built without one
// keep the default logo.
MediaItem item(const QString &id, const QString &name, MediaKind kind, const QUrl &logo = {})
{
    MediaItem made;
    made.id = id;
    made.streamID = id.section(QLatin1Char('-'), 1);
    made.name = name;
    made.kind = kind;
    if (!logo.isEmpty())
        made.logo = AddressText::of(logo);
    return made;
}

} // namespace

// The members live for the whole case: a temporary data folder, the local image server, the
// FakeTMDB server and the store. initTestCase starts the servers before the store is created, and
// cleanupTestCase undoes each step.
class HomeGalleryTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    TestServer m_server;
    FakeTMDB m_tmdb;
    std::unique_ptr<AppStore> m_store;

    // The settings are copied, edited and written back whole through setSettings, so only the
    // language changes.
    void setLanguage(AppLanguage language)
    {
        AppSettings settings = m_store->settings();
        settings.language = language;
        m_store->setSettings(settings);
    }

    // A picture of one item of the window, named for the language.
    void shoot(QQuickWindow &window, QQuickItem *item, const QString &name, const QString &language)
    {
        // The file name carries the language code, e.g. "inicio-heroe-es". An empty path from
        // Screenshots means no picture is wanted, so the wait and grab are skipped.
        const QString path = Screenshots::fileFor(name + QLatin1Char('-') + language);
        if (path.isEmpty())
            return;
        // The pause lets pictures and animations settle before the whole window is grabbed.
        QTest::qWait(400);
        const QImage whole = window.grabWindow();
        // Adds a margin of 16 px left and right and 12 px top and bottom around the item, in scene
        // coordinates. Intersecting with the window keeps the crop inside the grab. For a
        // 1280-wide item at x 0, the area -16..1296 is clipped to 0..1280.
        const QRectF area = item->mapRectToScene(QRectF(-16, -12, item->width() + 32, item->height() + 24));
        QVERIFY(whole.copy(area.toAlignedRect().intersected(whole.rect())).save(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The in-memory keychain backs the key stored by setKey below. It is cleared in
        // cleanupTestCase.
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        QVERIFY(m_server.start());
        QVERIFY(m_tmdb.start());
        // Connections that use the default SSL configuration take the FakeTMDB server's TLS
        // settings, so its HTTPS answers are accepted.
        QSslConfiguration::setDefaultConfiguration(m_tmdb.tls());
        m_server.route(QStringLiteral("/img/backdrop.png"), picture(1280, 720, QColor(30, 60, 120), QColor(200, 80, 40)));
        m_server.route(QStringLiteral("/img/backdrop2.png"), picture(1280, 720, QColor(20, 110, 80), QColor(240, 200, 60)));
        m_server.route(QStringLiteral("/img/poster.png"), picture(300, 450, QColor(120, 30, 90), QColor(250, 150, 60)));
        m_server.route(QStringLiteral("/img/logo.png"), picture(200, 120, QColor(200, 20, 20), QColor(255, 255, 255)));
        // TMDB API and image requests go to the FakeTMDB server's bases rather than the public
        // service.
        TMDBService::shared().requests().setBasesForTesting(m_tmdb.apiBase(), m_tmdb.imageBase(), m_tmdb.tls());
        // The banners show the items' own data; the cards' posters come from the stand-in.
        HeroPresenter::setLookupForTesting(HeroPresenter::Lookup { [] { return false; }, [](const MediaItem &) {
                                                                      return std::optional<TMDBTitle>();
                                                                  },
            {} });
        // The store is created only after the lookups are redirected. It is handed to the app so
        // that QML and services reach it.
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        setLanguage(AppLanguage::spanish);
        // Setting the key is asynchronous. The test waits up to 10 s for the future and requires
        // the FakeTMDB valid key to have been saved.
        QFuture<TMDBService::KeyOutcome> outcome = TMDBService::shared().setKey(QLatin1String(FakeTMDB::validKey));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.isFinished(), 10000);
        QVERIFY(outcome.result().saved);
    }

    void cleanupTestCase()
    {
        // Teardown runs in reverse: the app is detached from the store before the store is
        // destroyed, so it never holds a pointer to a deleted store.
        HeroPresenter::setLookupForTesting(std::nullopt);
        NabrioApp::useStore(nullptr);
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    void gallery()
    {
        // The series gets a poster, a backdrop and details for the hero. Its entry is at 1500 of
        // 3000 seconds, so 1500 s remain, which the hero check below expects as "quedan 25 min"
        // with T2 · E5.
        MediaItem series = item(QStringLiteral("series-7"), QStringLiteral("La Serie de Prueba"), MediaKind::series,
            m_server.url(QStringLiteral("/img/poster.png")));
        series.details.edit().backdrop = AddressText::of(m_server.url(QStringLiteral("/img/backdrop.png")));
        series.details.edit().year = QStringLiteral("2019-03-01");
        series.details.edit().genre = QStringLiteral("Drama, Misterio");
        series.rating = 8.37;
        series.details.edit().plot
            = QStringLiteral("Una familia descubre que el pueblo donde veranea guarda un secreto que cambia cada verano.");
        RecentEntry entry;
        entry.itemID = QStringLiteral("episode-75");
        entry.kind = MediaKind::series;
        entry.position = 1500;
        entry.duration = 3000;
        entry.seasonNumber = 2;
        entry.episodeNumber = 5;
        // The same series is passed as both items of the feature, together with the resume entry
        // and the "Seguir viendo" kicker.
        const HomeFeature resumed { series, series, entry, L("Seguir viendo") };

        QVariantList slides;
        // Five slides, movie-100 to movie-104. Slide 1 gets no backdrop, which is the blurred case
        // checked later. The rest alternate: odd i uses backdrop.png (i = 3) and even i uses
        // backdrop2.png (i = 0, 2, 4).
        for (int i = 0; i < 5; ++i) {
            MediaItem movie = item(QStringLiteral("movie-%1").arg(100 + i), QStringLiteral("Estreno número %1").arg(i + 1), MediaKind::movie,
                m_server.url(QStringLiteral("/img/poster.png")));
            if (i != 1)
                movie.details.edit().backdrop
                    = AddressText::of(m_server.url(i % 2 ? QStringLiteral("/img/backdrop.png") : QStringLiteral("/img/backdrop2.png")));
            movie.details.edit().year = QStringLiteral("2024");
            movie.details.edit().genre = QStringLiteral("Aventura");
            movie.details.edit().plot = QStringLiteral("Una película recién llegada al catálogo.");
            slides.append(HomeFeature { movie, movie, std::nullopt, QStringLiteral("Recién añadido") }.toVariant());
        }

        QQmlEngine engine;
        // prepareEngine registers what the QML needs, so "import Nabrio" and Colors resolve. The
        // qrc URL only gives the inline source a base address.
        NabrioApp::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(galleryQml, QUrl(QStringLiteral("qrc:/HomeGallery.qml")));
        // The unique_ptr owns the created root. On failure QVERIFY2 prints the component's errors.
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(made.get());
        const MediaItem noLogo = item(QStringLiteral("movie-42"), QStringLiteral("Película sin cartel"), MediaKind::movie);
        // The properties are set after creation, so the bindings in galleryQml rebuild the hero,
        // carousel and cards from these values.
        root->setProperty("hero", resumed.toVariant());
        root->setProperty("slides", slides);
        root->setProperty("poster", QVariant::fromValue(item(QStringLiteral("movie-41"), QStringLiteral("El Cartel (2021)"), MediaKind::movie,
                                        m_server.url(QStringLiteral("/img/poster.png")))));
        root->setProperty("posterNoLogo", QVariant::fromValue(noLogo));
        // The name holds markup, which the check below expects to appear literally.
        root->setProperty("posterMarkup", QVariant::fromValue(item(QStringLiteral("live-43"), QStringLiteral("<b>x</b> Canal"), MediaKind::live)));
        root->setProperty("channel",
            QVariant::fromValue(item(QStringLiteral("live-1"), QStringLiteral("Canal Uno HD"), MediaKind::live, m_server.url(QStringLiteral("/img/logo.png")))));
        root->setProperty("channelNoLogo", QVariant::fromValue(item(QStringLiteral("radio-2"), QStringLiteral("Radio Dos"), MediaKind::radio)));
        root->setProperty("wideArt", m_server.url(QStringLiteral("/img/backdrop.png")));
        root->setProperty("wideArt2", m_server.url(QStringLiteral("/img/backdrop2.png")));

        QQuickWindow window;
        // The window is sized after every property is set, so the root's height already includes
        // the filled rows.
        window.resize(int(root->width()), int(root->height()));
        // The root is reparented into the window's content item for drawing. The unique_ptr made
        // still owns and deletes it.
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QQuickItem *hero = findItem(root, QStringLiteral("hero"));
        QQuickItem *carousel = findItem(root, QStringLiteral("carousel"));
        QVERIFY(hero && carousel);
        QQuickItem *heroPicture = findItem(findItem(hero, QStringLiteral("backdrop")), QStringLiteral("picture"));
        // The hero backdrop comes from the local server, so the test waits up to 10 s for it to
        // load.
        QTRY_VERIFY_WITH_TIMEOUT(heroPicture->property("hasPicture").toBool(), 10000);
        QVERIFY(findItem(hero, QStringLiteral("progressRow"))->isVisible());
        QCOMPARE(findItem(hero, QStringLiteral("progressText"))->property("text").toString(), QStringLiteral("T2 · E5 — quedan 25 min"));

        // The logo-less movie's poster comes from the metadata stand-in.
        QQuickItem *posterCard = findItem(root, QStringLiteral("poster_1"));
        QVERIFY(posterCard);
        QQuickItem *poster = findItem(posterCard, QStringLiteral("picture"));
        // This poster has no logo, so its picture must come through the FakeTMDB lookup. That is
        // why it gets the longer 15 s wait, and why its address path is checked against the TMDB
        // image prefix.
        QTRY_VERIFY_WITH_TIMEOUT(poster->isVisible() && poster->property("hasPicture").toBool(), 15000);
        QVERIFY(poster->property("address").toUrl().path().startsWith(QLatin1String("/t/p/")));
        // The card names show as written.
        QQuickItem *markup = findItem(root, QStringLiteral("poster_2"));
        QCOMPARE(findItem(markup, QStringLiteral("name"))->property("text").toString(), QStringLiteral("<b>x</b> Canal"));

        QQuickItem *channel = findItem(root, QStringLiteral("channel_0"));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(channel, QStringLiteral("picture"))->property("hasPicture").toBool(), 10000);
        QQuickItem *wide = findItem(root, QStringLiteral("wide_1"));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(wide, QStringLiteral("picture"))->property("hasPicture").toBool(), 10000);

        // A soft stand-in: the second slide has no backdrop and draws its poster blurred.
        QObject *carouselState = carousel->property("controller").value<QObject *>();
        QVERIFY(carouselState);
        QMetaObject::invokeMethod(carouselState, "select", Q_ARG(int, 1));
        QQuickItem *softHero = nullptr;
        // The assignment sits inside QTRY_VERIFY, so the lookup reruns until slide_1's hero
        // exists.
        QTRY_VERIFY((softHero = findItem(findItem(carousel, QStringLiteral("slide_1")), QStringLiteral("hero"))));
        QQuickItem *softPicture = findItem(findItem(softHero, QStringLiteral("backdrop")), QStringLiteral("picture"));
        QTRY_VERIFY_WITH_TIMEOUT(softPicture->property("hasPicture").toBool(), 10000);
        QCOMPARE(softPicture->property("blur").toDouble(), 10.0);

        // Each pair is the card to hover and the base name of the row's picture.
        const QList<QPair<QString, QString>> cards {
            { QStringLiteral("wide_0"), QStringLiteral("inicio-tarjetas-anchas") },
            { QStringLiteral("poster_0"), QStringLiteral("inicio-carteles") },
            { QStringLiteral("channel_0"), QStringLiteral("inicio-canales") },
        };
        // Every shot is taken once in Spanish and once in English, with the matching code in the
        // file name.
        for (const auto &[language, code] : { std::pair(AppLanguage::spanish, QStringLiteral("es")), std::pair(AppLanguage::english, QStringLiteral("en")) }) {
            setLanguage(language);
            // The pointer moves to the bottom-right corner, off the hero and the carousel, before
            // the hero shot.
            QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
            QTest::qWait(200);
            shoot(window, hero, QStringLiteral("inicio-heroe"), code);
            // The pointer over the carousel shows its arrows.
            QTest::mouseMove(&window, carousel->mapToScene(QPointF(carousel->width() * 0.8, 60)).toPoint());
            QTRY_VERIFY(carouselState->property("encima").toBool());
            QTRY_COMPARE(findItem(carousel, QStringLiteral("arrows"))->opacity(), 1.0);
            shoot(window, carousel, QStringLiteral("inicio-carrusel"), code);
            // Each row is shot with its first card hovered: the pointer goes to the card's centre,
            // and the test waits for encima.
            for (const auto &[card, name] : cards) {
                QQuickItem *first = findItem(root, card);
                QVERIFY(first);
                QTest::mouseMove(&window, first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
                QTRY_VERIFY(first->property("encima").toBool());
                // The climb stops at the first ancestor whose objectName ends in "Row" (wideRow,
                // posterRow, channelRow), so the whole row is shot, not only the card.
                QQuickItem *row = first->parentItem();
                while (row && !row->objectName().endsWith(QLatin1String("Row")))
                    row = row->parentItem();
                QVERIFY(row);
                shoot(window, row, name, code);
            }
        }
        // The language goes back to Spanish, the state initTestCase set.
        setLanguage(AppLanguage::spanish);
    }
};

QTEST_MAIN(HomeGalleryTest)
#include "tst_homegallery.moc"
