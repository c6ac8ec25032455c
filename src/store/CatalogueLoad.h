#pragma once

#include "sources/XtreamError.h"
#include "store/CatalogueLookup.h"
#include "store/LoadedCatalog.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

// A list file kept in the data folder that could not be read.
struct FileReadError
{
    enum class Reason {
        missing, // no such file, or a stored name that is not a bare file name
        unreadable, // the file is there but could not be read
        notUTF8, // the bytes are not UTF-8 text
    };

    Reason reason = Reason::missing;
    QString fileName;

    // The user's message, in the language in force.
    QString message() const;

    bool operator==(const FileReadError &) const = default;
};

// Why a catalogue could not be loaded: the panel's or the download's failure, or the list file's.
using CatalogueFailure = std::variant<XtreamError, TransportError, FileReadError>;

QString catalogueFailureMessage(const CatalogueFailure &failure);

// What a load of a playlist's catalogue ends with: the catalogue, or why there is none.
struct CatalogueLoad
{
    std::optional<LoadedCatalog> catalog;
    std::optional<CatalogueFailure> failure;
    // The catalogue's lookup of items by identifier, when the loading thread built it beside it.
    std::shared_ptr<const CatalogueLookup> lookup;

    static CatalogueLoad loaded(LoadedCatalog catalog) { return { std::move(catalog), std::nullopt, nullptr }; }
    // The catalogue with its lookup built on the calling thread, so that the window's thread only shows it.
    static CatalogueLoad loadedWithLookup(LoadedCatalog catalog);
    static CatalogueLoad failed(CatalogueFailure failure) { return { std::nullopt, std::move(failure), nullptr }; }
    static CatalogueLoad failed(const XtreamError &error) { return failed(CatalogueFailure(error)); }
    static CatalogueLoad failed(const TransportError &error) { return failed(CatalogueFailure(error)); }
    static CatalogueLoad failed(const FileReadError &error) { return failed(CatalogueFailure(error)); }
    static CatalogueLoad failed(const XtreamFailure &failure);
    // A request or task that ended without a value: it was given up.
    static TransportError givenUp();

    bool succeeded() const { return catalog.has_value(); }
    // The user's message of the failure; empty after a success.
    QString errorMessage() const { return failure ? catalogueFailureMessage(*failure) : QString(); }
};

// A catalogue read back from its cache file, with its lookup of items by identifier built beside it
// on the reading thread, so that the window's thread only has to show it.
struct CachedCatalogue
{
    PlaylistContent content;
    std::shared_ptr<const CatalogueLookup> lookup;

    // Nothing when the file is missing, unreadable or does not decode. Safe on any thread.
    static std::optional<CachedCatalogue> read(const QString &path);
};
