/*
 * Maps each image fit to a fixed raw key and a localized label. videoFitFromRaw inverts the key
 * mapping by trying each fit in allVideoFits, so a new fit needs a raw key and a place in that
 * list to round-trip.
 */
#include "model/VideoFit.h"

#include "foundation/Localized.h"

QString videoFitRaw(VideoFit fit)
{
    switch (fit) {
    case VideoFit::fit:
        return QStringLiteral("fit");
    case VideoFit::fill:
        return QStringLiteral("fill");
    case VideoFit::stretch:
        return QStringLiteral("stretch");
    }
    // Reached only for a value outside the enumerators; it falls back to "fit".
    return QStringLiteral("fit");
}

std::optional<VideoFit> videoFitFromRaw(const QString &raw)
{
    for (const VideoFit fit : allVideoFits()) {
        if (raw == videoFitRaw(fit))
            return fit;
    }
    // An unknown key, including one in a different case, gives nothing.
    return std::nullopt;
}

QList<VideoFit> allVideoFits()
{
    return {VideoFit::fit, VideoFit::fill, VideoFit::stretch};
}

QString videoFitLabel(VideoFit fit)
{
    switch (fit) {
    case VideoFit::fit:
        return L("Ajustar a la pantalla");
    case VideoFit::fill:
        return L("Llenar la pantalla");
    case VideoFit::stretch:
        return L("Estirar");
    }
    return L("Ajustar a la pantalla");
}

QString videoFitMenuTitle()
{
    return L("Encaje de la imagen");
}
