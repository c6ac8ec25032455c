#pragma once

#include "downloads/DownloadRecord.h"
#include "model/MediaItem.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

class AppStore;

// What the home screen reads of the downloads engine: the finished downloads, the space they
// take, their artwork and the entries that open them. Tests feed their own.
class HomeDownloads : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<DownloadRecord> ready() const = 0;
    virtual qint64 usedBytes() const = 0;
    virtual std::optional<QUrl> posterURL(const DownloadRecord &record) const = 0;
    virtual MediaItem mediaItem(const DownloadRecord &record) const = 0;
    virtual void completeArtwork(const QString &id) = 0;
    // Plays the finished download as the downloads screen does; false when this source cannot
    // (the caller then opens the card's entry).
    virtual bool play(AppStore &store, const QString &id, QObject *context)
    {
        Q_UNUSED(store);
        Q_UNUSED(id);
        Q_UNUSED(context);
        return false;
    }

    // The shared engine seen through this interface.
    static HomeDownloads *engine();

Q_SIGNALS:
    // Anything above may have changed.
    void changed();
};
