/*
 * Decides what a RemoteImage shows and loads it asynchronously. Setters funnel into
 * `restartIfKeyChanged`, which waits for `componentComplete` and reloads only when the task key
 * differs from the last one. `load` tries the loader's memory, then a fetch, then `tryPoster`'s
 * lookup and poster fetch. Each path ends in `show`, whose address and finished flag drive `mode`
 * and `source`. Callbacks return early once a later load has bumped the generation.
 */
#include "RemoteImageController.h"

#include "app/RemoteImageProvider.h"
#include "foundation/WhenFinished.h"
#include "metadata/TMDBService.h"
#include "sources/ImageLoader.h"

namespace {

// Test overrides. While these are null or empty, the loader and the lookup fall back to the shared
// loader and the metadata service.
ImageLoader *testLoader = nullptr;
std::optional<RemoteImageController::PosterLookup> testLookup;

ImageLoader &loader()
{
    return testLoader ? *testLoader : ImageLoader::shared();
}

RemoteImageController::PosterLookup lookup()
{
    if (testLookup)
        return *testLookup;
    return {
        [] { return TMDBService::shared().hasKey(); },
        [](const MediaItem &item) { return TMDBService::shared().basic(item); },
    };
}

QImage resultOf(const QFuture<QImage> &future)
{
    // A cancelled future, or one without a result, counts as a null image, so callers treat both
    // as failure.
    return !future.isCanceled() && future.resultCount() > 0 ? future.result() : QImage();
}

} // namespace

void RemoteImageController::setLoaderForTesting(ImageLoader *imageLoader)
{
    testLoader = imageLoader;
}

void RemoteImageController::setPosterLookupForTesting(std::optional<PosterLookup> posterLookup)
{
    testLookup = std::move(posterLookup);
}

QImage RemoteImageController::pictureInMemory(const QUrl &address)
{
    return loader().cachedImage(address);
}

RemoteImageController::RemoteImageController(QObject *parent)
    : QObject(parent)
{
    // A key appearing or vanishing changes the `tmdb` part of the task key.
    connect(&TMDBService::shared(), &TMDBService::hasKeyChanged, this, &RemoteImageController::restartIfKeyChanged);
}

void RemoteImageController::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    restartIfKeyChanged();
}

void RemoteImageController::setPosterFallback(const std::optional<MediaItem> &item)
{
    if (m_poster == item)
        return;
    m_poster = item;
    Q_EMIT posterFallbackChanged();
    restartIfKeyChanged();
}

QVariant RemoteImageController::posterFallbackValue() const
{
    return m_poster ? QVariant::fromValue(*m_poster) : QVariant();
}

void RemoteImageController::setPosterFallbackValue(const QVariant &value)
{
    // Any value that isn't a MediaItem, undefined included, clears the fallback.
    setPosterFallback(value.metaType() == QMetaType::fromType<MediaItem>() ? std::optional(value.value<MediaItem>()) : std::nullopt);
}

void RemoteImageController::setFallbackText(const QString &text)
{
    if (m_fallbackText == text)
        return;
    m_fallbackText = text;
    Q_EMIT fallbackTextChanged();
    Q_EMIT shownChanged();
}

RemoteImageController::Mode RemoteImageController::mode() const
{
    // Order matters: a shown picture wins, then an unfinished load with an address shows the
    // spinner, and only then do the fallbacks apply. With no address and nothing shown, the
    // spinner never appears.
    if (!m_shown.isEmpty())
        return Mode::Picture;
    if (!m_finished && !m_url.isEmpty())
        return Mode::Spinner;
    if (!m_fallbackText.isEmpty())
        return Mode::FallbackText;
    return Mode::FallbackSymbol;
}

QUrl RemoteImageController::source() const
{
    return RemoteImageProvider::imageSource(m_shown);
}

void RemoteImageController::componentComplete()
{
    m_complete = true;
    restartIfKeyChanged();
}

RemoteImageController::TaskKey RemoteImageController::taskKey() const
{
    TaskKey key;
    key.url = m_url;
    if (m_poster) {
        key.fallbackID = m_poster->id;
        const PosterLookup posters = lookup();
        // Without a fallback item the lookup is never consulted, so `tmdb` stays false and
        // `fallbackID` stays empty.
        key.tmdb = posters.hasKey && posters.hasKey();
    }
    return key;
}

void RemoteImageController::restartIfKeyChanged()
{
    if (!m_complete)
        return;
    const TaskKey key = taskKey();
    // Setting the same inputs again, or a key change that doesn't touch them, starts no new load.
    if (m_lastKey == key)
        return;
    m_lastKey = key;
    load();
}

void RemoteImageController::show(const QUrl &address, bool finished)
{
    if (m_shown == address && m_finished == finished)
        return;
    m_shown = address;
    m_finished = finished;
    Q_EMIT shownChanged();
}

void RemoteImageController::load()
{
    // Bumping the generation first invalidates every callback still pending from earlier loads.
    const quint64 generation = ++m_generation;
    if (m_url.isEmpty()) {
        tryPoster(generation);
        return;
    }
    ImageLoader &images = loader();
    // Memory first: a picture there shows without passing through the waiting state.
    if (!images.cachedImage(m_url).isNull()) {
        show(m_url, true);
        return;
    }
    if (images.hasFailed(m_url)) {
        tryPoster(generation);
        return;
    }
    // Clears the shown picture and marks the load unfinished, so `mode` reports Spinner while the
    // fetch runs.
    show({}, false);
    const QUrl address = m_url;
    whenFinished(images.image(address), this, [this, generation, address](const QFuture<QImage> &done) {
        if (generation != m_generation)
            return;
        if (!resultOf(done).isNull()) {
            show(address, true);
            return;
        }
        tryPoster(generation);
    });
}

void RemoteImageController::tryPoster(quint64 generation)
{
    const PosterLookup posters = lookup();
    // Without an item, a key or a lookup function, the load ends with nothing shown, which leaves
    // the fallbacks.
    if (!m_poster || !posters.hasKey || !posters.hasKey() || !posters.basic) {
        show({}, true);
        return;
    }
    // The previous picture stays until the lookup ends.
    if (m_finished) {
        m_finished = false;
        Q_EMIT shownChanged();
    }
    whenFinished(posters.basic(*m_poster), this, [this, generation](const QFuture<std::optional<TMDBTitle>> &done) {
        if (generation != m_generation)
            return;
        const std::optional<TMDBTitle> title = !done.isCanceled() && done.resultCount() > 0 ? done.result() : std::nullopt;
        if (!title || !title->poster || title->poster->isEmpty()) {
            show({}, true);
            return;
        }
        const QUrl poster = *title->poster;
        whenFinished(loader().image(poster), this, [this, generation, poster](const QFuture<QImage> &image) {
            if (generation != m_generation)
                return;
            // A poster that fails to load also ends finished with nothing shown.
            show(resultOf(image).isNull() ? QUrl() : poster, true);
        });
    });
}
