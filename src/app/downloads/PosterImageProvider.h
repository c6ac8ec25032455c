#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QtQuick/QQuickAsyncImageProvider>

#include <optional>

// Serves "image://downloadposter/<path>?m=<modification time>" to QML: the poster files of
// downloads, decoded off the main thread and kept in one shared cache for the life of the process.
// The key holds the file's modification time, so a poster replaced under the same name is read
// again. A file that cannot be read or is not an image is not remembered: the next request tries
// it again.
class PosterImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *providerId = "downloadposter";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The source of a poster file as it is on disk now; empty when the file is absent.
    static QUrl imageSource(const QString &path);
    // The decoded poster for an id of imageSource(), from the cache or from the file.
    static std::optional<QImage> load(const QString &id);
    // The file path an id names.
    static QString pathFromId(const QString &id);
};
