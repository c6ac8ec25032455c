#include "app/Application.h"

#include "app/FloatingPictureWindow.h"
#include "app/RemoteImageProvider.h"
#include "foundation/Platform.h"
#include "sources/ImageLoader.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSettings>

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
};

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
}

AppStore &store()
{
    static AppStore *const instance = new AppStore(QCoreApplication::instance());
    return *instance;
}

void exposeStoreToQml()
{
    static const int registered = qmlRegisterSingletonInstance("Nabrio", 1, 0, "AppStore", &store());
    Q_UNUSED(registered)
}

void exposePictureInPictureToQml()
{
    static const int registered = [] {
        FloatingPictureWindow::install();
        return qmlRegisterSingletonInstance("Nabrio", 1, 0, "PictureInPicture", &PictureInPicture::shared());
    }();
    Q_UNUSED(registered)
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine)
{
    exposeStoreToQml();
    exposePictureInPictureToQml();
    // The module's own QML types (qml/playback/…) are found through its qmldir at qrc:/Nabrio.
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QString images = QLatin1String(RemoteImageProvider::providerId);
    if (!engine.imageProvider(images))
        engine.addImageProvider(images, new RemoteImageProvider(ImageLoader::shared()));
    engine.load(QUrl(QStringLiteral("qrc:/Nabrio/qml/Main.qml")));
    const auto roots = engine.rootObjects();
    if (roots.isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(roots.constFirst());
}

} // namespace NabrioApp
