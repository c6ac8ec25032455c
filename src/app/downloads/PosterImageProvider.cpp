/*
 * Decodes poster files for QML on the global thread pool and keeps each decoded image in one
 * process-wide cache guarded by a single mutex. Each request gets a PosterResponse, which runs on
 * a pool thread, calls load, scales the result and emits finished. imageSource builds the URL
 * whose percent-encoded path pathFromId turns back into a file path.
 */
#include "PosterImageProvider.h"

#include <QCache>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

QMutex cacheLock;

QCache<QString, QImage> &posterCache()
{
    // No count limit: every poster is kept (a cost of one per image against the largest budget).
    static QCache<QString, QImage> cache(std::numeric_limits<int>::max());
    return cache;
}

class PosterResponse : public QQuickImageResponse, public QRunnable
{
public:
    PosterResponse(QString id, QSize requestedSize)
        : m_id(std::move(id))
        , m_requestedSize(requestedSize)
    {
        // The pool must not delete the object when run returns, because the same object is the
        // response that is read after finished.
        setAutoDelete(false);
    }

    void run() override
    {
        const std::optional<QImage> image = PosterImageProvider::load(m_id);
        if (image) {
            // A valid, non-empty size scales the image to cover it while keeping the aspect ratio,
            // so one side may exceed the request. For example, 1000×500 asked at 200×200 becomes
            // 400×200.
            m_image = m_requestedSize.isValid() && !m_requestedSize.isEmpty()
                ? image->scaled(m_requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                : *image;
        } else {
            m_error = u"The poster file cannot be read as an image."_s;
        }
        Q_EMIT finished();
    }

    QQuickTextureFactory *textureFactory() const override
    {
        // A failed load leaves m_image null, so no texture is offered and errorString gives the
        // reason.
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

private:
    QString m_id;
    QSize m_requestedSize;
    QImage m_image;
    QString m_error;
};

} // namespace

QQuickImageResponse *PosterImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto *response = new PosterResponse(id, requestedSize);
    QThreadPool::globalInstance()->start(response);
    return response;
}

QUrl PosterImageProvider::imageSource(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    QUrl source;
    source.setScheme(u"image"_s);
    source.setHost(QString::fromLatin1(providerId));
    // The whole absolute path is percent-encoded, slashes included, so it stays one path segment
    // that pathFromId decodes back.
    source.setPath(u'/' + QString::fromLatin1(QUrl::toPercentEncoding(info.absoluteFilePath())), QUrl::TolerantMode);
    QUrlQuery query;
    // The modification time in milliseconds gives a replaced file a different source URL.
    query.addQueryItem(u"m"_s, QString::number(info.lastModified().toMSecsSinceEpoch()));
    source.setQuery(query);
    return source;
}

QString PosterImageProvider::pathFromId(const QString &id)
{
    // The modification-time query after the first '?' is dropped before the path is decoded.
    const QString encoded = id.section(u'?', 0, 0);
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

std::optional<QImage> PosterImageProvider::load(const QString &id)
{
    const QString path = pathFromId(id);
    const QFileInfo info(path);
    // The key is the file as it is now, whatever time the id was built with.
    const QString key = path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch());
    {
        QMutexLocker locker(&cacheLock);
        // The lock covers only the lookup, so reading and decoding the file happen outside it. Two
        // threads that miss at once may both decode, and the later insert replaces the earlier
        // one.
        if (const QImage *hit = posterCache().object(key))
            return *hit;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The format is taken from the data itself, not from the file name.
    QImage image = QImage::fromData(file.readAll());
    if (image.isNull())
        return std::nullopt;
    QMutexLocker locker(&cacheLock);
    // The cache takes ownership of the heap copy, and the caller receives its own value.
    posterCache().insert(key, new QImage(image), 1);
    return image;
}
