/*
 * Turns a symbol id from QML into a tinted image. `requestImage` splits the id into a
 * percent-decoded name and a colour query, settles the pixel size, and hands both to `render`.
 * `render` draws the resource SVG, or returns a transparent image and logs the missing name once
 * through a process-wide set.
 */
#include "SymbolImageProvider.h"

#include "foundation/Logging.h"

#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QUrl>

namespace {

constexpr int defaultSide = 16;

// Logs a missing symbol the first time it is asked for, whichever engine or thread asks.
void reportMissing(const QString &name)
{
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    if (reported.contains(name))
        return;
    reported.insert(name);
    qCWarning(lcApp) << "no SVG for the symbol" << name;
}

QColor colorFromQuery(const QString &query)
{
    // The first `color` pair whose value parses wins. Other pairs and unparsable colours are
    // skipped, and the result falls back to black.
    for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0 || pair.left(equals) != QLatin1String("color"))
            continue;
        const QColor color(QUrl::fromPercentEncoding(pair.mid(equals + 1).toUtf8()));
        if (color.isValid())
            return color;
    }
    return QColor(Qt::black);
}

} // namespace

SymbolImageProvider::SymbolImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage SymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype question = id.indexOf(QLatin1Char('?'));
    // Without a '?', `left(-1)` keeps the whole id as the name.
    const QString name = QUrl::fromPercentEncoding(id.left(question).toUtf8());
    const QColor color = question < 0 ? QColor(Qt::black) : colorFromQuery(id.mid(question + 1));
    QSize pixels = requestedSize;
    // A missing side copies the other, so 0 × 24 becomes 24 × 24; with neither side given, the
    // size is 16 × 16.
    if (pixels.width() <= 0 && pixels.height() <= 0)
        pixels = QSize(defaultSide, defaultSide);
    else if (pixels.width() <= 0)
        pixels.setWidth(pixels.height());
    else if (pixels.height() <= 0)
        pixels.setHeight(pixels.width());
    const QImage image = render(name, color, pixels);
    if (size)
        *size = image.size();
    return image;
}

QString SymbolImageProvider::resourcePath(const QString &name)
{
    return QStringLiteral(":/Nabrio/symbols/") + name + QStringLiteral(".svg");
}

bool SymbolImageProvider::exists(const QString &name)
{
    // A name containing '/' is refused, so only files directly in the symbols folder are used.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && QFile::exists(resourcePath(name));
}

QImage SymbolImageProvider::render(const QString &name, const QColor &color, const QSize &pixels)
{
    // The image is at least 1 × 1, so even a failure returns a non-null image.
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!exists(name)) {
        reportMissing(name);
        return image;
    }
    QSvgRenderer renderer(resourcePath(name));
    if (!renderer.isValid()) {
        reportMissing(name);
        return image;
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    // SourceIn keeps the drawn symbol's alpha and replaces its colour, so any colours in the SVG
    // become the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

QString SymbolImageProvider::logoPath()
{
    return resourcePath(QStringLiteral("nabrio-logo"));
}
