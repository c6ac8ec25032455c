/*
 * Adapts the shared DownloadManager to the HomeDownloads interface. EngineDownloads forwards each
 * query to the engine, relays the engine's two record signals as changed, and plays a download
 * through DownloadPlayback. engine() builds the adapter on first use and returns that same adapter
 * afterwards.
 */
#include "HomeDownloads.h"

#include "app/downloads/DownloadPlayback.h"
#include "downloads/DownloadManager.h"

#include <QPointer>

namespace {

class EngineDownloads final : public HomeDownloads
{
public:
    // The engine becomes the QObject parent, so the adapter is destroyed together with the engine.
    explicit EngineDownloads(DownloadManager &engine)
        : HomeDownloads(&engine)
        , m_engine(engine)
    {
        // Both a whole-list change and a single record's update become the one changed signal that
        // the home view model listens to.
        connect(&engine, &DownloadManager::recordsChanged, this, &HomeDownloads::changed);
        connect(&engine, &DownloadManager::recordUpdated, this, &HomeDownloads::changed);
    }

    QList<DownloadRecord> ready() const override { return m_engine.ready(); }
    qint64 usedBytes() const override { return m_engine.usedBytes(); }
    std::optional<QUrl> posterURL(const DownloadRecord &record) const override { return m_engine.posterURL(record); }
    MediaItem mediaItem(const DownloadRecord &record) const override { return m_engine.mediaItem(record); }
    void completeArtwork(const QString &id) override { m_engine.completeArtwork(id); }
    bool play(AppStore &store, const QString &id, QObject *context) override
    {
        return DownloadPlayback::play(store, m_engine, id, DownloadPlayback::windowOpener(context));
    }

private:
    DownloadManager &m_engine;
};

} // namespace

HomeDownloads *HomeDownloads::engine()
{
    // QPointer becomes null if the adapter is destroyed, so the next call builds a new adapter
    // instead of returning a destroyed one.
    static QPointer<HomeDownloads> made;
    if (!made)
        made = new EngineDownloads(DownloadManager::shared());
    return made;
}
