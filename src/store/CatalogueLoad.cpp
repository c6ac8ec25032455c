/*
 * Turns load failures into the user's messages, and builds the results a load ends with. Failures
 * are picked out of their variant by kind. A catalogue, whether fresh or read from its cache, is
 * paired with a lookup built on the calling thread.
 */
#include "store/CatalogueLoad.h"

#include "foundation/Localized.h"
#include "store/CatalogueCache.h"

QString FileReadError::message() const
{
    switch (reason) {
    case Reason::missing:
        return L("Archivo no encontrado");
    case Reason::unreadable:
        return L("No se pudo leer el archivo:") + QLatin1Char(' ') + fileName;
    case Reason::notUTF8:
        return L("El archivo de la lista no es texto UTF-8.");
    }
    // Reached only for a reason outside the listed values, and it gives an empty message.
    return {};
}

QString catalogueFailureMessage(const CatalogueFailure &failure)
{
    if (const auto *error = std::get_if<XtreamError>(&failure))
        return error->message();
    if (const auto *error = std::get_if<TransportError>(&failure))
        return error->message;
    // With the panel and transport errors ruled out, the list file's error is the alternative
    // left.
    return std::get<FileReadError>(failure).message();
}

CatalogueLoad CatalogueLoad::failed(const XtreamFailure &failure)
{
    if (const auto *error = std::get_if<XtreamError>(&failure))
        return failed(*error);
    return failed(std::get<TransportError>(failure));
}

CatalogueLoad CatalogueLoad::loadedWithLookup(LoadedCatalog catalog)
{
    CatalogueLoad load = loaded(std::move(catalog));
    // Built over the lists the load holds: moving the load keeps them, so the lookup still describes them.
    load.lookup = CatalogueLookup::build(load.catalog->content);
    return load;
}

TransportError CatalogueLoad::givenUp()
{
    return TransportError { QNetworkReply::OperationCanceledError, L("Se cortó la conexión") };
}

std::optional<CachedCatalogue> CachedCatalogue::read(const QString &path)
{
    std::optional<PlaylistContent> content = CatalogueCache::read(path);
    if (!content)
        return std::nullopt;
    // The lookup shares the content's item lists instead of copying them, so moving the content
    // into the result leaves it describing the result's lists.
    std::shared_ptr<const CatalogueLookup> lookup = CatalogueLookup::build(*content);
    return CachedCatalogue { std::move(*content), std::move(lookup) };
}
