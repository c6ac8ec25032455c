/*
 * Loads a playlist's catalogue in the background, either from an Xtream panel or from a list file
 * or URL, and turns it into a LoadedCatalog with a folded search index. Each load returns a
 * QFuture fed by a shared QPromise: heavy steps run as QtConcurrent tasks, and their continuations
 * run through whenFinished with a context object. A panel load first fetches account info, keeping
 * it only while the playlist's load generation is unchanged, then PanelLists waits on six list
 * requests in turn before assembleXtream splits live streams into TV and radio. A file load reads
 * and checks bytes or downloads text, then assembleParsed sorts entries by kind, and both paths
 * end in makeFolded. A failed or cancelled step resolves the future with a failed CatalogueLoad.
 */
#include "store/AppStore.h"

#include "foundation/AppPaths.h"
#include "foundation/Localized.h"
#include "foundation/WhenFinished.h"
#include "sources/PlaylistDownload.h"
#include "sources/PlaylistParser.h"
#include "sources/PlaylistTextUtf8.h"
#include "store/Async.h"
#include "foundation/SearchText.h"

#include <QFile>
#include <QPromise>
#include <QSet>
#include <QTimeZone>
#include <QtConcurrent/qtconcurrenttask.h>

#include <memory>
#include <variant>

namespace {

using LoadPromise = std::shared_ptr<QPromise<CatalogueLoad>>;

// A future that already holds its one result, for loads that fail before any request or task
// starts; callers handle it like any other load.
QFuture<CatalogueLoad> finishedLoad(CatalogueLoad load)
{
    QPromise<CatalogueLoad> promise;
    promise.start();
    promise.addResult(std::move(load));
    promise.finish();
    return promise.future();
}

// Stores the load's single result and finishes the shared promise, which is what resolves the
// future handed back by loadXtream or loadFile.
void finish(const LoadPromise &promise, CatalogueLoad load)
{
    promise->addResult(std::move(load));
    promise->finish();
}

template <typename T> XtreamResult<T> outcome(const QFuture<XtreamResult<T>> &future)
{
    // A cancelled future or one without a result becomes a givenUp failure, so result() is never
    // called on an empty future.
    if (future.isCanceled() || future.resultCount() == 0)
        return XtreamResult<T>(CatalogueLoad::givenUp());
    return future.result();
}

// A character that belongs to a word, as a Unicode word boundary sees it.
bool isWordCharacter(QChar c)
{
    // Underscores and combining marks count too, so in "fm_radio" the letters "fm" do not stand as
    // a word of their own.
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

// Whether `word` stands in `text` as a word of its own.
bool containsWord(const QString &text, QLatin1StringView word)
{
    // Each hit is checked on both sides; the next search starts one past it. For "gamma" and "am",
    // the hit at 1 follows 'g', so it fails and no later hit exists; for "am fm" the hit at 0 ends
    // at a space and counts.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const bool startsWord = at == 0 || !isWordCharacter(text.at(at - 1));
        const qsizetype after = at + word.size();
        const bool endsWord = after == text.size() || !isWordCharacter(text.at(after));
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// The six list requests of a panel load, waited for in a fixed order. The first failure in that
// order ends the load and the requests not yet collected are given up. The state lives as long as
// the request being waited for.
class PanelLists : public std::enable_shared_from_this<PanelLists>
{
public:
    // All six futures are obtained here, before any is waited for; collect only fixes the order in
    // which their outcomes are checked.
    PanelLists(QObject *context, LoadPromise promise, const XtreamClient &panel)
        : m_context(context)
        , m_promise(std::move(promise))
        , m_liveCategories(panel.categories(MediaKind::live))
        , m_movieCategories(panel.categories(MediaKind::movie))
        , m_seriesCategories(panel.categories(MediaKind::series))
        , m_live(panel.liveStreams())
        , m_movies(panel.movies())
        , m_series(panel.series())
    { }

    // m_collected picks the next future; each successful continuation raises it and calls collect
    // again, so one call drives the whole chain. After live categories and live streams pass,
    // m_collected is 2 and movie categories are awaited next; at 6 the lists are assembled.
    void collect()
    {
        switch (m_collected) {
        case 0:
            return await(m_liveCategories);
        case 1:
            return await(m_live);
        case 2:
            return await(m_movieCategories);
        case 3:
            return await(m_seriesCategories);
        case 4:
            return await(m_movies);
        case 5:
            return await(m_series);
        default:
            return assemble();
        }
    }

private:
    template <typename T> void await(const QFuture<XtreamResult<T>> &future)
    {
        // Capturing shared_from_this keeps this object alive while the request is pending, so it
        // must already be owned by a shared_ptr; the continuation runs in m_context's thread.
        whenFinished(future, m_context, [self = shared_from_this()](const QFuture<XtreamResult<T>> &finished) {
            const XtreamResult<T> result = outcome(finished);
            // On failure m_collected is not raised and collect is not called again, so the chain
            // stops here with the panel's error.
            if (!result) {
                self->giveUp();
                finish(self->m_promise, CatalogueLoad::failed(result.failure()));
                return;
            }
            ++self->m_collected;
            self->collect();
        });
    }

    void giveUp()
    {
        // All six are cancelled, including those whose outcome was already collected.
        m_liveCategories.cancel();
        m_live.cancel();
        m_movieCategories.cancel();
        m_seriesCategories.cancel();
        m_movies.cancel();
        m_series.cancel();
    }

    void assemble()
    {
        // Built on a worker thread. Every value() here comes from a future that already passed the
        // check in await, since collect reaches assemble only after all six succeeded.
        const QFuture<CatalogueLoad> assembled = QtConcurrent::task([self = shared_from_this()] {
            return CatalogueLoad::loadedWithLookup(AppStore::assembleXtream(self->m_liveCategories.result().value(),
                self->m_live.result().value(), self->m_movieCategories.result().value(), self->m_movies.result().value(),
                self->m_seriesCategories.result().value(), self->m_series.result().value()));
        })
                                                     .withPriority(TaskPriority::userInitiated)
                                                     .spawn();
        whenFinished(assembled, m_context, [promise = m_promise](const QFuture<CatalogueLoad> &done) {
            // A task that yields no result ends the load as given up rather than leaving the
            // promise open.
            finish(promise, done.resultCount() ? done.result() : CatalogueLoad::failed(CatalogueLoad::givenUp()));
        });
    }

    QObject *m_context;
    LoadPromise m_promise;
    QFuture<XtreamResult<QList<MediaCategory>>> m_liveCategories;
    QFuture<XtreamResult<QList<MediaCategory>>> m_movieCategories;
    QFuture<XtreamResult<QList<MediaCategory>>> m_seriesCategories;
    QFuture<XtreamResult<QList<MediaItem>>> m_live;
    QFuture<XtreamResult<QList<MediaItem>>> m_movies;
    QFuture<XtreamResult<QList<MediaItem>>> m_series;
    // How many futures have passed, from 0 to 6; it selects the case in collect.
    int m_collected = 0;
};

// The bytes of a list file kept in the data folder (UTF-8), or why they cannot be had.
std::variant<QByteArray, FileReadError> readListFile(const QString &path, const QString &fileName)
{
    // Runs on a worker thread; checks go in order: existence, opening, read errors, then UTF-8,
    // and the first failing check names the reason.
    QFile file(path);
    if (!file.exists())
        return FileReadError { FileReadError::Reason::missing, fileName };
    if (!file.open(QIODevice::ReadOnly))
        return FileReadError { FileReadError::Reason::unreadable, fileName };
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileReadError { FileReadError::Reason::unreadable, fileName };
    if (!PlaylistTextUtf8::isValid(bytes))
        return FileReadError { FileReadError::Reason::notUTF8, fileName };
    return bytes;
}

// The lookup of the catalogue's items is built with it, on the same thread.
QFuture<CatalogueLoad> assembleFileInBackground(QByteArray bytes, PlaylistFormat format)
{
    // The bytes are moved into the task, so the caller keeps no copy while parsing runs.
    return QtConcurrent::task([bytes = std::move(bytes), format] { return CatalogueLoad::loadedWithLookup(AppStore::assembleFile(bytes, format)); })
        .withPriority(TaskPriority::userInitiated)
        .spawn();
}

// A downloaded list is read from its UTF-8 form; the UTF-16 text is let go before the entries are made.
QFuture<CatalogueLoad> assembleFileInBackground(QString text, PlaylistFormat format)
{
    // The lambda is mutable so the captured text can be cleared once its UTF-8 copy exists.
    return QtConcurrent::task([text = std::move(text), format]() mutable {
        const QByteArray bytes = text.toUtf8();
        text = QString();
        return CatalogueLoad::loadedWithLookup(AppStore::assembleFile(bytes, format));
    })
        .withPriority(TaskPriority::userInitiated)
        .spawn();
}

// Catalogue times are kept in whole seconds, as the cache file holds them.
QDateTime assemblyTime()
{
    // Sub-second parts are dropped and UTC is used; a time of 12:00:00.750 becomes 12:00:00,
    // matching what a cache round trip gives back.
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
}

} // namespace

// --- Panel playlists ---------------------------------------------------------------------------

XtreamResult<XtreamClient> AppStore::client(const Playlist &playlist)
{
    // An unusable server address fails here, before any request is made.
    const std::optional<QUrl> base = XtreamClient::normalizedServerURL(playlist.serverURL);
    if (!base)
        return XtreamResult<XtreamClient>(XtreamError::badServerURL());
    XtreamCredentials credentials { *base, playlist.username, password(playlist) };
    return XtreamClient(std::move(credentials), m_settings.userAgent);
}

// The returned future resolves only after the account request and all six list requests, or at the
// first failure among them.
QFuture<CatalogueLoad> AppStore::loadXtream(const Playlist &playlist)
{
    const XtreamResult<XtreamClient> made = client(playlist);
    if (!made)
        return finishedLoad(CatalogueLoad::failed(made.failure()));
    const XtreamClient panel = made.value();
    const QUuid playlistID = playlist.id;
    // The load this one belongs to; once the playlist is edited or removed, its facts are stale.
    const quint64 generation = m_loadGeneration.value(playlistID);

    // Shared by the account continuation and PanelLists; whichever step ends the load finishes it.
    auto promise = std::make_shared<QPromise<CatalogueLoad>>();
    promise->start();
    const QFuture<CatalogueLoad> result = promise->future();

    // The store is the context, so the continuation runs on its thread; the client is captured by
    // value for the list requests.
    whenFinished(
        panel.accountInfo(), this, [this, promise, panel, playlistID, generation](const QFuture<XtreamResult<XtreamAccountInfo>> &future) {
            const XtreamResult<XtreamAccountInfo> account = outcome(future);
            if (!account) {
                finish(promise, CatalogueLoad::failed(account.failure()));
                return;
            }
            // Kept even when a list request fails afterwards: the account's facts are still true.
            if (m_loadGeneration.value(playlistID) == generation) {
                // Replaces any account info kept earlier for this playlist.
                m_accountInfo.insert(playlistID, account.value());
                Q_EMIT accountInfoChanged();
            }

            // The temporary shared_ptr dies at the end of the statement, but the continuation
            // captured in await keeps the object alive.
            std::make_shared<PanelLists>(this, promise, panel)->collect();
        });
    return result;
}

LoadedCatalog AppStore::assembleXtream(const QList<MediaCategory> &liveCategories, const QList<MediaItem> &live,
    const QList<MediaCategory> &movieCategories, const QList<MediaItem> &movies, const QList<MediaCategory> &seriesCategories,
    const QList<MediaItem> &series)
{
    // Maps live category IDs to names, for the radio test below.
    QHash<QString, QString> categoryNames;
    categoryNames.reserve(liveCategories.size());
    for (const MediaCategory &category : liveCategories) {
        // For duplicate IDs the first name wins.
        if (!categoryNames.contains(category.id))
            categoryNames.insert(category.id, category.name);
    }

    QList<MediaItem> channels;
    QList<MediaItem> stations;
    QSet<QString> channelCategories;
    QSet<QString> stationCategories;
    channels.reserve(live.size());
    for (const MediaItem &item : live) {
        // An item without a category ID gets an empty category name, so only its own name decides.
        const QString categoryName = item.group->categoryID ? categoryNames.value(*item.group->categoryID) : QString();
        if (looksLikeRadio(item.name, categoryName)) {
            MediaItem station = item;
            station.kind = MediaKind::radio;
            // Radio entries get their own ID; stream ID "42" gives "radio-42".
            station.id = QStringLiteral("radio-") + item.streamID;
            if (item.group->categoryID)
                stationCategories.insert(*item.group->categoryID);
            stations.append(std::move(station));
        } else {
            if (item.group->categoryID)
                channelCategories.insert(*item.group->categoryID);
            channels.append(item);
        }
    }

    QList<MediaCategory> channelCategoryList;
    QList<MediaCategory> stationCategoryList;
    // Both lists keep the panel's category order and hold only categories that have items; a
    // category with both TV and radio items appears in both, the radio copy with kind radio.
    for (const MediaCategory &category : liveCategories) {
        if (channelCategories.contains(category.id))
            channelCategoryList.append(category);
        if (stationCategories.contains(category.id)) {
            MediaCategory radio = category;
            radio.kind = MediaKind::radio;
            stationCategoryList.append(std::move(radio));
        }
    }

    LoadedCatalog catalog;
    PlaylistContent &content = catalog.content;
    // Movies and series are kept as the panel sent them; only live streams are split.
    content.itemsByKind = { { mediaKindRaw(MediaKind::live), channels }, { mediaKindRaw(MediaKind::radio), stations },
        { mediaKindRaw(MediaKind::movie), movies }, { mediaKindRaw(MediaKind::series), series } };
    content.categoriesByKind
        = { { mediaKindRaw(MediaKind::live), channelCategoryList }, { mediaKindRaw(MediaKind::radio), stationCategoryList },
              { mediaKindRaw(MediaKind::movie), movieCategories }, { mediaKindRaw(MediaKind::series), seriesCategories } };
    // Counts are rebuilt after the lists are in place, and the search index is made from the
    // finished content.
    content.rebuildCounts();
    content.updatedAt = assemblyTime();
    catalog.folded = makeFolded(content);
    catalog.format = PlaylistFormat::automatic;
    return catalog;
}

bool AppStore::looksLikeRadio(const QString &name, const QString &category)
{
    // Name and category are joined with a space so words cannot run together. "Kiss FM" in "Music"
    // gives "kiss fm music", radio by the word "fm"; "radio" matches anywhere, while "amazing"
    // does not, since its "am" runs on into a letter.
    const QString text = (name + QLatin1Char(' ') + category).toLower();
    return text.contains(QLatin1StringView("radio")) || containsWord(text, QLatin1StringView("fm"))
        || containsWord(text, QLatin1StringView("am"));
}

// --- List playlists ----------------------------------------------------------------------------

std::optional<QString> AppStore::localFilePath(const Playlist &playlist)
{
    // A playlist without a stored file name has no path.
    if (!playlist.localFileName)
        return std::nullopt;
    const QString &name = *playlist.localFileName;
    // Only a bare name inside the data folder: a stored "../x" or "/etc/x" must not reach any
    // other file, neither to read it nor, when the playlist is removed, to delete it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return std::nullopt;
    // The checked name is joined to the data folder.
    return AppPaths::file(name);
}

QFuture<CatalogueLoad> AppStore::loadFile(const Playlist &playlist)
{
    const PlaylistFormat format = playlist.format;
    auto promise = std::make_shared<QPromise<CatalogueLoad>>();
    promise->start();
    const QFuture<CatalogueLoad> result = promise->future();

    // Generic, so it takes the read bytes or the downloaded QString and picks the matching
    // assembleFileInBackground overload.
    const auto assembleThenFinish = [this, promise, format](auto text) {
        whenFinished(assembleFileInBackground(std::move(text), format), this, [promise](const QFuture<CatalogueLoad> &done) {
            finish(promise, done.resultCount() ? done.result() : CatalogueLoad::failed(CatalogueLoad::givenUp()));
        });
    };

    if (playlist.kind == PlaylistKind::localFile) {
        // A local-file playlist with no file name fails at once.
        if (!playlist.localFileName)
            return finishedLoad(CatalogueLoad::failed(XtreamError::emptyResponse()));
        const std::optional<QString> path = localFilePath(playlist);
        // A rejected name is reported as missing, under the name as stored.
        if (!path)
            return finishedLoad(CatalogueLoad::failed(FileReadError { FileReadError::Reason::missing, *playlist.localFileName }));
        const QString fileName = *playlist.localFileName;
        // Reading and checking the file run on a worker thread; only the outcome comes back to
        // this thread.
        const QFuture<std::variant<QByteArray, FileReadError>> read
            = QtConcurrent::task([path = *path, fileName] { return readListFile(path, fileName); })
                  .withPriority(TaskPriority::userInitiated)
                  .spawn();
        whenFinished(read, this, [promise, assembleThenFinish](const QFuture<std::variant<QByteArray, FileReadError>> &done) {
            // A read task without a result ends the load as given up.
            if (!done.resultCount()) {
                finish(promise, CatalogueLoad::failed(CatalogueLoad::givenUp()));
                return;
            }
            std::variant<QByteArray, FileReadError> bytes = done.result();
            if (const auto *error = std::get_if<FileReadError>(&bytes)) {
                finish(promise, CatalogueLoad::failed(*error));
                return;
            }
            assembleThenFinish(std::move(std::get<QByteArray>(bytes)));
        });
        return result;
    }

    // The trimmed address is parsed strictly; anything invalid or relative, such as a bare
    // "list.m3u", fails as a bad server URL.
    const QUrl address(playlist.sourceURLString.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.isRelative())
        return finishedLoad(CatalogueLoad::failed(XtreamError::badServerURL()));
    // The download's continuation runs on the store's thread, and the text then goes to the
    // QString overload.
    whenFinished(PlaylistParser::download(address, m_settings.userAgent), this,
        [promise, assembleThenFinish](const QFuture<XtreamResult<QString>> &done) {
            XtreamResult<QString> text = outcome(done);
            if (!text) {
                finish(promise, CatalogueLoad::failed(text.failure()));
                return;
            }
            // takeValue moves the text out, so the downloaded copy is not kept alongside the one
            // being parsed.
            assembleThenFinish(text.takeValue());
        });
    return result;
}

// Both overloads parse to the same result type and share assembleParsed.
LoadedCatalog AppStore::assembleFile(const QString &text, PlaylistFormat format)
{
    return assembleParsed(PlaylistParser::parse(text, format));
}

LoadedCatalog AppStore::assembleFile(const QByteArray &bytes, PlaylistFormat format)
{
    return assembleParsed(PlaylistParser::parseBytes(bytes, format));
}

LoadedCatalog AppStore::assembleParsed(PlaylistParseResult parsed)
{
    LoadedCatalog catalog;
    PlaylistContent &content = catalog.content;
    // Categories are taken while parsed.items still hold their data; the loop below moves entries
    // out, so this order is required.
    for (MediaKind kind : allMediaKinds())
        content.categoriesByKind.insert(mediaKindRaw(kind), PlaylistParser::categories(parsed.items, kind));
    // Each entry moves into its kind's list: no second copy of a large list is made.
    for (MediaKind kind : allMediaKinds()) {
        QList<MediaItem> items;
        // Entries whose kind is not among allMediaKinds are never moved and end up in no list.
        for (MediaItem &item : parsed.items) {
            if (item.kind == kind)
                items.append(std::move(item));
        }
        content.itemsByKind.insert(mediaKindRaw(kind), std::move(items));
    }
    content.rebuildCounts();
    content.updatedAt = assemblyTime();
    catalog.folded = makeFolded(content);
    // Warnings and the detected format come from the parser, unlike the panel path, which always
    // sets automatic.
    catalog.warnings = parsed.warnings;
    catalog.format = parsed.detectedFormat;
    return catalog;
}

// --- Search index ------------------------------------------------------------------------------

FoldedIndex AppStore::makeFolded(const PlaylistContent &content)
{
    // For each kind with items, the folded names are stored in item order, so position i in the
    // index matches item i; kinds without items get no entry.
    FoldedIndex index;
    for (MediaKind kind : allMediaKinds()) {
        const QString key = mediaKindRaw(kind);
        const auto items = content.itemsByKind.constFind(key);
        if (items == content.itemsByKind.cend() || items->isEmpty())
            continue;
        // Folding keeps most names to one byte per character: their kept UTF-8 is room enough.
        qsizetype units = 0;
        for (const MediaItem &item : *items)
            units += item.name.keptSize() + 1;
        FoldedNames names;
        names.reserve(items->size(), units);
        for (const MediaItem &item : *items)
            names.append(SearchText::fold(item.name));
        // Returns the room reserved but not used.
        names.squeeze();
        index.insert(key, std::move(names));
    }
    return index;
}
