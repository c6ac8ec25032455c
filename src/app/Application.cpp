#include "app/Application.h"

#include "app/RemoteImageProvider.h"
#include "app/components/SymbolImageProvider.h"
#include "app/downloads/PosterImageProvider.h"
#include "app/player/FloatingMiniPlayer.h"
#include "app/player/FloatingPictureWindow.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "foundation/Platform.h"
#include "sources/ImageLoader.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QTranslator>
#include <QWindow>

#include <algorithm>

namespace {

class DesktopPlatform final : public PlatformServices
{
public:
    std::optional<QString> chooseFile(const QString &title, const QStringList &nameFilters) override
    {
        QFileDialog dialog(nullptr, title);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(nameFilters);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

// qsTr("Spanish text") in QML is the Spanish text through L.
class TableTranslator final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        if (!sourceText)
            return {};
        return L(QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return false; }
};

// Follows the visibility of every window the program shows and tells the hub when one enters or
// leaves full screen.
class FullScreenWatcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType() && !m_followed.contains(watched)) {
            auto *window = static_cast<QWindow *>(watched);
            m_followed.insert(window, window->visibility() == QWindow::FullScreen);
            connect(window, &QWindow::visibilityChanged, this, [this, window](QWindow::Visibility visibility) {
                const bool full = visibility == QWindow::FullScreen;
                if (m_followed.value(window) == full)
                    return;
                m_followed.insert(window, full);
                Notifications::instance().noteFullScreen(full);
            });
            connect(window, &QObject::destroyed, this, [this, window] { m_followed.remove(window); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<QObject *, bool> m_followed;
};

// The catalogue tasks the store may run at once: a cache read, then the search index and the facts.
constexpr int catalogueTasksAtOnce = 3;

// Guarded: a test that deletes the store it gave leaves no dangling pointer behind.
QPointer<AppStore> givenStore;

// The logo drawn at the sizes desktops ask for.
QIcon applicationIcon()
{
    QSvgRenderer renderer(SymbolImageProvider::logoPath());
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

namespace NabrioApp {

void prepareProcess()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Nabrio"));
    QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NABRIO_VERSION));
}

void configureApplication()
{
    QSettings defaults;
    if (!defaults.contains(QStringLiteral("NSInitialToolTipDelay")))
        defaults.setValue(QStringLiteral("NSInitialToolTipDelay"), 250);
    Platform::setServices(std::make_shared<DesktopPlatform>());
    QGuiApplication::setWindowIcon(applicationIcon());
    // The raster paint engine splits a large fill over the global thread pool and waits for it, and the
    // store's catalogue work (reading the cache, then the search index beside the facts) runs there
    // for seconds on a big catalogue: with room for that work and more, drawing never waits on it.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), catalogueTasksAtOnce + 1));
}

AppStore &store()
{
    if (!givenStore)
        givenStore = new AppStore(QCoreApplication::instance());
    return *givenStore;
}

void useStore(AppStore *store)
{
    givenStore = store;
}

void followLanguage(QQmlEngine *engine)
{
    static TableTranslator *const translator = [] {
        auto *made = new TableTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(made);
        return made;
    }();
    Q_UNUSED(translator)
    if (!engine || engine->property("nabrioFollowsLanguage").toBool())
        return;
    engine->setProperty("nabrioFollowsLanguage", true);
    QObject::connect(&store(), &AppStore::languageRevisionChanged, engine,
        [target = QPointer<QQmlEngine>(engine)] {
            if (target)
                target->retranslate();
        });
}

void installPictureInPicture()
{
    static const bool installed = [] {
        FloatingPictureWindow::install();
        FloatingMiniPlayer::install();
        return true;
    }();
    Q_UNUSED(installed)
}

void watchFullScreen()
{
    static FullScreenWatcher *const watcher = [] {
        auto *made = new FullScreenWatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(watcher)
}

void prepareEngine(QQmlEngine &engine)
{
    // The module's QML types are found through its qmldir at qrc:/Nabrio.
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QString images = QLatin1String(RemoteImageProvider::providerId);
    if (!engine.imageProvider(images))
        engine.addImageProvider(images, new RemoteImageProvider(ImageLoader::shared()));
    const QString symbols = QLatin1String(SymbolImageProvider::providerId);
    if (!engine.imageProvider(symbols))
        engine.addImageProvider(symbols, new SymbolImageProvider);
    const QString posters = QLatin1String(PosterImageProvider::providerId);
    if (!engine.imageProvider(posters))
        engine.addImageProvider(posters, new PosterImageProvider);
    followLanguage(&engine);
    installPictureInPicture();
    watchFullScreen();
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine)
{
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Nabrio/shell/Main.qml")));
    const auto roots = engine.rootObjects();
    if (roots.isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(roots.constFirst());
    if (window) {
        // Work the first screen does not need waits for the window's next frame.
        AppStore *shown = &store();
        QObject::connect(window, &QQuickWindow::frameSwapped, shown, &AppStore::windowFrameShown, Qt::QueuedConnection);
        shown->followWindowFrames();
    }
    return window;
}

} // namespace NabrioApp
