#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// Serves "image://symbol/<name>?color=<colour>" to QML: the symbol's monochrome SVG from the
// module's resources, drawn at the requested size (Image already multiplies it by the screen's
// pixel ratio) and tinted with the colour. A name without an SVG draws nothing and is logged
// once per name.
class SymbolImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *providerId = "symbol";

    SymbolImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The resource that holds the SVG of a symbol name.
    static QString resourcePath(const QString &name);
    static bool exists(const QString &name);
    // The symbol drawn into `pixels` and tinted; fully transparent when the name has no SVG.
    static QImage render(const QString &name, const QColor &color, const QSize &pixels);
    // The program's logo, a colour SVG beside the symbols (the window icon).
    static QString logoPath();
};
