/*
 * Asynchronous QML image provider that turns an image id back into an address, asks the shared
 * image loader for it and answers through a one-shot response object. requestImageResponse creates
 * the response first, then either answers it at once for an unusable address or ties the loader's
 * future to it. deliver() records the image or an error and emits finished().
 */
#include "app/RemoteImageProvider.h"

#include "foundation/Redaction.h"
#include "foundation/WhenFinished.h"
#include "sources/ImageLoader.h"

#include <QQuickTextureFactory>

namespace {

class RemoteImageResponse final : public QQuickImageResponse
{
public:
    explicit RemoteImageResponse(const QUrl &address)
        : m_address(address)
    { }

    void deliver(const QImage &image)
    {
        m_image = image;
        if (image.isNull())
            m_error = QStringLiteral("no image at ") + Redaction::redact(m_address);
        emit finished();
    }

    QQuickTextureFactory *textureFactory() const override
    {
        // A null image yields no texture factory, which tells the view there is nothing to draw;
        // errorString then carries the reason.
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    // QML prints this when the image fails; without it, it would print the whole address.
    QString errorString() const override { return m_error; }

private:
    QUrl m_address;
    QImage m_image;
    QString m_error;
};

} // namespace

RemoteImageProvider::RemoteImageProvider(ImageLoader &loader)
    : m_loader(loader)
{ }

QQuickImageResponse *RemoteImageProvider::requestImageResponse(const QString &id, const QSize &)
{
    const QUrl address = addressFromId(id);
    auto *response = new RemoteImageResponse(address);
    // Invalid or relative addresses are answered straight away with a null image, so the loader is
    // never asked for them.
    if (!address.isValid() || address.isRelative()) {
        response->deliver({});
        return response;
    }
    // A view that stops waiting deletes the response, and with it the wait.
    whenFinished(m_loader.image(address), response, [response](const QFuture<QImage> &image) {
        // A cancelled future, or one without a result, becomes a null image and takes the same
        // error path as a failed download.
        response->deliver(image.isCanceled() || image.resultCount() == 0 ? QImage() : image.result());
    });
    return response;
}

QUrl RemoteImageProvider::addressFromId(const QString &id)
{
    if (id.contains(QLatin1String("://")))
        return QUrl(id);
    return QUrl(QUrl::fromPercentEncoding(id.toUtf8()));
}

QUrl RemoteImageProvider::imageSource(const QUrl &address)
{
    if (address.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://%1/").arg(QLatin1String(providerId))
        + QString::fromLatin1(QUrl::toPercentEncoding(address.toString(QUrl::FullyEncoded))));
}
