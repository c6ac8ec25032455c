#pragma once

#include <QQuickAsyncImageProvider>
#include <QUrl>

class ImageLoader;

// Serves "image://remote/<address>" to QML through the image loader, so views share its
// caches, download limit, failed set and user agent. The answer arrives on the QML image
// thread; the loader decodes off the main thread.
class RemoteImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *providerId = "remote";

    explicit RemoteImageProvider(ImageLoader &loader);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The address an image id names. Accepts the address as written after "image://remote/"
    // and the percent-encoded form that imageSource() builds.
    static QUrl addressFromId(const QString &id);
    // "image://remote/" followed by the percent-encoded address; empty for an empty address.
    static QUrl imageSource(const QUrl &address);

private:
    ImageLoader &m_loader;
};
