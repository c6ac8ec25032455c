// The rating badges, the cast block and the person avatars drawn by their real QML, with photos
// from a local server.
#include "QuickItemSearch.h"
#include "app/Application.h"
#include "app/Screenshots.h"
#include "detail/CastSectionModel.h"
#include "detail/PersonAvatarModel.h"

#include "TestEnvironment.h"
#include "TestServer.h"
#include "foundation/Localized.h"
#include "sources/ImageLoader.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

namespace {

// Lays out every component in several states on one page. The photo and markup properties are set
// from C++ between beginCreate and completeCreate.
const char *galleryQml = R"(
import QtQuick
import Nabrio

Rectangle {
    id: root
    property string memoryPhoto
    property string failingPhoto
    property string markupName
    width: 960
    height: 760
    color: Colors.backgroundTop

    // The rating badge draws white, over the detail screens' dark header.
    Rectangle {
        width: parent.width
        height: 66
        color: "#1c1c1e"
    }

    Column {
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 22

        Row {
            objectName: "ratings"
            spacing: 30
            RatingView { objectName: "rating5"; rating: 7.0; scale: "five" }
            RatingView { objectName: "rating10"; rating: 7.3; scale: "ten"; source: "TMDB"; votes: 1234 }
            RatingView { objectName: "rating86"; rating: 8.6; scale: "five"; source: "TMDB" }
            RatingView { objectName: "rating84"; rating: 8.4; scale: "five" }
            TrailerButton { objectName: "trailerButton"; title: "Dune"; keys: ["abc"] }
        }
        CastSection {
            objectName: "castNormal"
            width: parent.width
            director: "Denis Villeneuve"
        }
        CastSection {
            objectName: "castCompact"
            width: parent.width
            compact: true
            isSeries: true
            director: "Vince Gilligan"
        }
        CastSection {
            objectName: "castText"
            width: parent.width
            cast: "Ana Díaz, Bo Li; " + root.markupName
        }
        CastSection {
            objectName: "castDirectorOnly"
            width: parent.width
            director: "Agnès Varda"
        }
        CastSection {
            objectName: "castNothing"
            width: parent.width
            cast: " ; "
        }
        Row {
            spacing: 20
            PersonAvatar { objectName: "memoryAvatar"; name: "En Memoria"; photo: root.memoryPhoto; size: 54 }
            PersonAvatar { objectName: "failingAvatar"; name: "Foto Rota"; photo: root.failingPhoto; size: 54 }
        }
    }
}
)";

// Depth-first: the root first, then each child's subtree in child order, so the indexes follow the
// layout order.
QList<QQuickItem *> findAll(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += findAll(child, name);
    return found;
}

// A 120×120 PNG with a head and shoulders in a lighter shade of the colour, so every served photo
// decodes as a real image.
QByteArray portrait(QColor colour)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(colour.lighter(150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(60, 45), 24, 24);
    painter.drawEllipse(QRectF(22, 78, 76, 70));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// How many requests the server has received for that path.
int requestsTo(const TestServer &server, const QString &path)
{
    return int(server.requestsTo(path).size());
}

} // namespace

class DetailGalleryTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    TestServer m_server;
    std::unique_ptr<AppStore> m_store;

private Q_SLOTS:
    void initTestCase()
    {
        // One photo per colour at /photo/0.png to /photo/3.png; the cast code below gives them to
        // its first four people.
        const QList<QColor> colours { QColor(0x8e, 0x5a, 0x3c), QColor(0x3c, 0x6e, 0x8e), QColor(0x6a, 0x8e, 0x3c), QColor(0x8e, 0x3c, 0x6a) };
        for (int i = 0; i < colours.size(); ++i)
            m_server.route(QStringLiteral("/photo/%1.png").arg(i), TestResponse { 200, portrait(colours.at(i)), "image/png" });
        m_server.route(QStringLiteral("/photo/memory.png"), TestResponse { 200, portrait(QColor(0x5a, 0x5a, 0x8e)), "image/png" });
        // A 404, so this avatar's load fails and its initials stay.
        m_server.route(QStringLiteral("/photo/broken.png"), TestResponse { 404, "no" });
        TestResponse slow { 200, portrait(QColor(0x20, 0x80, 0x80)), "image/png" };
        // The server holds this response until releaseHeld, so the test can watch the avatar while
        // the load is still pending.
        slow.held = true;
        m_server.route(QStringLiteral("/photo/slow.png"), slow);
        QVERIFY(m_server.start());
        m_store = std::make_unique<AppStore>();
        NabrioApp::useStore(m_store.get());
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
    }

    void cleanupTestCase()
    {
        NabrioApp::useStore(nullptr);
        m_store.reset();
    }

    void avatarKeepsItsPhotoWhileTheNextLoads()
    {
        const QUrl first = m_server.url(QStringLiteral("/photo/0.png"));
        // Loading the first photo through the shared loader beforehand puts it in memory, so the
        // avatar can show it at once.
        QFuture<QImage> loaded = ImageLoader::shared().image(first);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 10000);
        PersonAvatarModel avatar;
        avatar.setName(QStringLiteral("Ana"));
        avatar.setPhoto(first);
        avatar.componentComplete();
        QCOMPARE(avatar.shownPhoto(), first);

        const QUrl slow = m_server.url(QStringLiteral("/photo/slow.png"));
        avatar.setPhoto(slow);
        // Once the server holds the request, the new photo is pending and the old one must still
        // show.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 10000);
        QCOMPARE(avatar.shownPhoto(), first);
        QVERIFY(m_server.releaseHeld(QStringLiteral("/photo/slow.png")));
        // Releasing the response lets the new photo load, and only then does it replace the old
        // one.
        QTRY_COMPARE_WITH_TIMEOUT(avatar.shownPhoto(), slow, 10000);

        // No address: the initials.
        avatar.setPhoto({});
        QVERIFY(!avatar.hasImage());
        QCOMPARE(avatar.initials(), QStringLiteral("A"));
    }

    void gallery()
    {
        // A photo seen before sits in the loader's memory.
        const QUrl memory = m_server.url(QStringLiteral("/photo/memory.png"));
        QFuture<QImage> first = ImageLoader::shared().image(memory);
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished(), 10000);
        QVERIFY(!first.result().isNull());
        // One request now; the avatar later shows this photo from memory and the count must stay
        // 1.
        QCOMPARE(requestsTo(m_server, QStringLiteral("/photo/memory.png")), 1);

        const QStringList names { "Timothée Chalamet", "Rebecca Ferguson", "Oscar Isaac", "Zendaya", "Javier Bardem", "Josh Brolin",
            "Stellan Skarsgård", "Dave Bautista", "Charlotte Rampling", "Jason Momoa", "Sharon Duncan-Brewster", "Chang Chen",
            "David Dastmalchian", "Babs Olusanmokun", "Golda Rosheuvel", "Benjamin Clémentine", "Souad Faress" };
        // 17 people: each third one (indexes 2, 5, 8…) has no role, and only the first four have
        // photos.
        QList<TMDBPerson> people;
        for (int i = 0; i < names.size(); ++i) {
            TMDBPerson person;
            person.id = 1000 + i;
            person.name = names.at(i);
            if (i % 3 != 2)
                person.character = QStringLiteral("Papel %1").arg(i + 1);
            if (i < 4)
                person.photo = m_server.url(QStringLiteral("/photo/%1.png").arg(i));
            people.append(person);
        }
        const QUrl markupImage = m_server.url(QStringLiteral("/photo/markup.png"));
        // A name holding markup whose image points to a path the server was never given; the
        // request counts prove it is never fetched.
        const QString markup = QStringLiteral("<b>x</b><img src=\"%1\">").arg(markupImage.toString());

        QQmlEngine engine;
        NabrioApp::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(galleryQml, QUrl(QStringLiteral("qrc:/DetailGallery.qml")));
        // beginCreate lets the properties and the people be set before the QML completes.
        QObject *made = component.beginCreate(engine.rootContext());
        QVERIFY2(made, qPrintable(component.errorString()));
        std::unique_ptr<QObject> owner(made);
        made->setProperty("memoryPhoto", memory.toString());
        made->setProperty("failingPhoto", m_server.url(QStringLiteral("/photo/broken.png")).toString());
        made->setProperty("markupName", markup);
        auto *root = qobject_cast<QQuickItem *>(made);
        // The detail screens hand their TMDB people from C++.
        for (const QString &name : { QStringLiteral("castNormal"), QStringLiteral("castCompact") })
            qobject_cast<CastSectionModel *>(findItem(root, name)->property("sectionModel").value<QObject *>())->setPeople(people);
        component.completeCreate();

        // The photo in memory is there at once, with no request.
        QQuickItem *memoryAvatar = findItem(root, QStringLiteral("memoryAvatar"));
        QVERIFY(memoryAvatar);
        // The photo from memory is there without waiting and without a request.
        QVERIFY(memoryAvatar->property("avatarModel").value<QObject *>()->property("hasImage").toBool());
        QVERIFY(findItem(memoryAvatar, QStringLiteral("picture"))->property("hasPicture").toBool());

        QQuickWindow window;
        // The window takes the page's size and the page is moved into it, so the grabs hold the
        // whole page.
        window.resize(int(root->width()), int(root->height()));
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Ratings.
        auto stars = [&](const QString &name) {
            return findItem(root, name)->property("ratingModel").value<QObject *>()->property("stars").toStringList();
        };
        const QString full = QStringLiteral("star.fill"), half = QStringLiteral("star.leadinghalf.filled"), none = QStringLiteral("star");
        // On the five scale 7.0 shows 3.5 stars (the score text below): three full, one half, one
        // empty; 8.6 gives four and a half, 8.4 four full and no half.
        QCOMPARE(stars(QStringLiteral("rating5")), (QStringList { full, full, full, half, none }));
        QCOMPARE(stars(QStringLiteral("rating86")), (QStringList { full, full, full, full, half }));
        QCOMPARE(stars(QStringLiteral("rating84")), (QStringList { full, full, full, full, none }));
        QCOMPARE(findItem(findItem(root, QStringLiteral("rating5")), QStringLiteral("score"))->property("text").toString(), QStringLiteral("3.5"));
        // No source, no badge; rating10 names TMDB and shows its badge.
        QVERIFY(!findItem(findItem(root, QStringLiteral("rating5")), QStringLiteral("sourceBadge"))->isVisible());
        QVERIFY(findItem(findItem(root, QStringLiteral("rating10")), QStringLiteral("sourceBadge"))->isVisible());

        // Cast: fifteen chips with roles; compact without roles.
        QQuickItem *normal = findItem(root, QStringLiteral("castNormal"));
        // 17 people but 15 chips with names.
        QCOMPARE(findAll(normal, QStringLiteral("chipName")).size(), 15);
        const QList<QQuickItem *> roles = findAll(normal, QStringLiteral("chipCharacter"));
        QVERIFY(roles.first()->isVisible());
        // The third person (index 2) has no role, so its role label stays hidden.
        QVERIFY(!roles.at(2)->isVisible()); // no role for the third person
        QQuickItem *compact = findItem(root, QStringLiteral("castCompact"));
        for (QQuickItem *role : findAll(compact, QStringLiteral("chipCharacter")))
            QVERIFY(!role->isVisible());
        // The compact series section calls its director the creator.
        QCOMPARE(findItem(compact, QStringLiteral("direccion"))->property("text").toString(), QStringLiteral("Creada por Vince Gilligan"));

        // Director only: the heading row and no scroller; nothing: no section.
        QQuickItem *directorOnly = findItem(root, QStringLiteral("castDirectorOnly"));
        QVERIFY(directorOnly->isVisible());
        // With only a director the section shows its heading row and hides the scroller; " ; "
        // holds no names, so that section is hidden.
        QVERIFY(!findItem(directorOnly, QStringLiteral("castScroller"))->isVisible());
        QCOMPARE(findItem(directorOnly, QStringLiteral("direccion"))->property("text").toString(), QStringLiteral("Dirección: Agnès Varda"));
        QVERIFY(!findItem(root, QStringLiteral("castNothing"))->isVisible());

        // Markup in a name is text: shown literally, and its image is never asked for.
        QQuickItem *markupChip = findItem(findItem(root, QStringLiteral("castText")), QStringLiteral("chip_") + markup);
        QVERIFY(markupChip);
        QQuickItem *markupName = findItem(markupChip, QStringLiteral("chipName"));
        QCOMPARE(markupName->property("text").toString(), markup);
        // Plain text format keeps the tags as literal characters and stops the image from loading.
        QCOMPARE(markupName->property("textFormat").toInt(), int(Qt::PlainText));

        // The TMDB photos load; the broken one leaves the initials.
        QList<QQuickItem *> pictures = findAll(normal, QStringLiteral("picture"));
        QTRY_VERIFY_WITH_TIMEOUT(pictures.first()->property("hasPicture").toBool(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pictures.at(3)->property("hasPicture").toBool(), 10000);
        // Index 4 has no photo address, so only the first four pictures load.
        QVERIFY(!pictures.at(4)->property("hasPicture").toBool());
        QQuickItem *failing = findItem(root, QStringLiteral("failingAvatar"));
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(m_server, QStringLiteral("/photo/broken.png")), 1, 10000);
        // A moment after the failed request, the failure has settled; "Foto Rota" gives "FR".
        QTest::qWait(200);
        QVERIFY(!findItem(failing, QStringLiteral("picture"))->property("hasPicture").toBool());
        QVERIFY(findItem(failing, QStringLiteral("initials"))->isVisible());
        QCOMPARE(findItem(failing, QStringLiteral("initials"))->property("text").toString(), QStringLiteral("FR"));

        QCOMPARE(requestsTo(m_server, QStringLiteral("/photo/memory.png")), 1);
        QCOMPARE(requestsTo(m_server, QStringLiteral("/photo/markup.png")), 0);

        // One pass per language; each crop takes its item's area plus a 10 px margin.
        for (const QString &language : { QStringLiteral("es"), QStringLiteral("en") }) {
            AppSettings settings = m_store->settings();
            settings.language = language == QLatin1String("es") ? AppLanguage::spanish : AppLanguage::english;
            m_store->setSettings(settings);
            QTest::qWait(150);
            const QImage shot = window.grabWindow();
            auto save = [&](const QString &name, QQuickItem *item) {
                const QString path = Screenshots::fileFor(name + u'-' + language);
                if (path.isEmpty())
                    return;
                const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-10, -10, 10, 10);
                QVERIFY(shot.copy(area.toAlignedRect()).save(path));
            };
            save(QStringLiteral("valoraciones"), findItem(root, QStringLiteral("ratings")));
            save(QStringLiteral("reparto"), normal);
            save(QStringLiteral("reparto-compacto"), compact);
            const QString whole = Screenshots::fileFor(QStringLiteral("ficha-piezas-") + language);
            if (!whole.isEmpty())
                QVERIFY(shot.save(whole));
        }
        // English is the last language set, so the heading now reads "CAST".
        QCOMPARE(findItem(compact, QStringLiteral("castHeading"))->property("text").toString(), QStringLiteral("CAST"));
        // Redrawing in both languages still never fetched the markup's image.
        QCOMPARE(requestsTo(m_server, QStringLiteral("/photo/markup.png")), 0);
    }
};

int main(int argc, char *argv[])
{
    // The trailer button's sheet holds a web view: the engine starts before the application.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // QtWebEngineQuick must be initialised before the QApplication is constructed.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    DetailGalleryTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_detailgallery.moc"
