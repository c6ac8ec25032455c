/*
 * Chooses the address an avatar shows. load() runs at componentComplete and on each later photo
 * change, taking the loader's cached image at once or else waiting on its future. A generation
 * counter lets only the newest load's answer change the shown address.
 */
#include "PersonAvatarModel.h"

#include "foundation/WhenFinished.h"
#include "metadata/CastParser.h"
#include "sources/ImageLoader.h"

namespace {

ImageLoader *testLoader = nullptr;

ImageLoader &loader()
{
    return testLoader ? *testLoader : ImageLoader::shared();
}

} // namespace

void PersonAvatarModel::setLoaderForTesting(ImageLoader *imageLoader)
{
    testLoader = imageLoader;
}

PersonAvatarModel::PersonAvatarModel(QObject *parent)
    : QObject(parent)
{
}

void PersonAvatarModel::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void PersonAvatarModel::setPhoto(const QUrl &photo)
{
    if (m_photo == photo)
        return;
    m_photo = photo;
    Q_EMIT photoChanged();
    // Before componentComplete nothing loads, so a photo set while QML builds the object is first
    // loaded there.
    if (m_complete)
        load();
}

QString PersonAvatarModel::initials() const
{
    return CastParser::initials(m_name);
}

QColor PersonAvatarModel::tint() const
{
    return CastParser::tint(m_name);
}

void PersonAvatarModel::componentComplete()
{
    m_complete = true;
    load();
}

void PersonAvatarModel::show(const QUrl &address)
{
    if (m_shown == address)
        return;
    m_shown = address;
    Q_EMIT shownChanged();
}

void PersonAvatarModel::load()
{
    // Bumped on every path, the empty and cached ones too, so a fetch still running for an earlier
    // photo is ignored when it ends.
    const quint64 generation = ++m_generation;
    if (m_photo.isEmpty()) {
        show({});
        return;
    }
    ImageLoader &images = loader();
    if (!images.cachedImage(m_photo).isNull()) {
        show(m_photo);
        return;
    }
    // The previous photo stays while this one loads.
    const QUrl address = m_photo;
    whenFinished(images.image(address), this, [this, generation, address](const QFuture<QImage> &done) {
        if (generation != m_generation)
            return;
        // A cancelled future, no result or a null image all count as failure and clear the
        // address, so the initials show.
        const bool loaded = !done.isCanceled() && done.resultCount() > 0 && !done.result().isNull();
        show(loaded ? address : QUrl());
    });
}
