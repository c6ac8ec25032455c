/*
 * Builds the sentences the playlist editor's connection test shows. For an Xtream account it
 * states the status, the expiry and the connections in use. For a parsed list it states the
 * detected format, the item count, the counts per media kind and the first warning. Every fixed
 * phrase goes through L, so it is translated. A list with no items is reported as a failure, with
 * the store's empty-list message built from the parser's warnings.
 */
#include "PlaylistTestReport.h"

#include "foundation/Localized.h"
#include "store/AppStore.h"

#include <QStringList>

namespace PlaylistTestReport {

QString account(const XtreamAccountInfo &info)
{
    // The status and the expiry text are used as the account gives them. The connections read
    // active over maximum, so 2 in use out of 5 gives "Conexiones: 2/5.".
    return L("Conexión correcta. Estado:") + u' ' + info.status + QStringLiteral(". ") + L("Vence:") + u' ' + info.expiresText()
        + QStringLiteral(". ") + L("Conexiones:") + u' ' + QString::number(info.activeConnections) + u'/'
        + QString::number(info.maxConnections) + u'.';
}

namespace {

QString formatName(PlaylistFormat format)
{
    // The automatic format is shown as the translated "Auto" instead of the parser's own name for
    // it.
    return format == PlaylistFormat::automatic ? L("Auto") : PlaylistParser::formatName(format);
}

} // namespace

Outcome list(const PlaylistParseResult &result)
{
    // With no items there are no counts to give, so the outcome is a failure and the warnings only
    // shape its explanation.
    if (result.items.isEmpty())
        return { false, AppStore::emptyListMessage(result.warnings) };

    QStringList sentences;
    sentences.append(L("Formato detectado:") + u' ' + formatName(result.detectedFormat) + u'.');
    sentences.append(QString::number(result.items.size()) + u' ' + L("elementos."));

    const std::pair<MediaKind, const char *> words[] = {
        { MediaKind::live, "canales" }, { MediaKind::radio, "de radio" }, { MediaKind::movie, "películas" }, { MediaKind::series, "series" }
    };
    QStringList parts;
    // The order is always live, radio, movie, series, whatever order the items came in. Kinds with
    // no items are left out, so a list holding only 3 movies says "3 películas.".
    for (const auto &[kind, word] : words) {
        const qsizetype count = std::count_if(result.items.cbegin(), result.items.cend(), [kind](const MediaItem &item) { return item.kind == kind; });
        if (count > 0)
            parts.append(QString::number(count) + u' ' + L(word));
    }
    sentences.append(parts.join(QStringLiteral(", ")) + u'.');
    // Only the first warning is added; any further warnings are not shown.
    if (!result.warnings.isEmpty())
        sentences.append(result.warnings.constFirst());
    return { true, sentences.join(u' ') };
}

} // namespace PlaylistTestReport
