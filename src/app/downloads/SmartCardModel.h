#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class DownloadManager;
struct DownloadPreferences;

// The smart-downloads card: smart downloads on or off, the episodes kept ready (1 to 5), whether
// a watched episode is deleted, and the downloads at a time (1 to 3). Every change writes the
// engine's whole preferences; the two smart controls are inactive while smart downloads are off.
class SmartCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(bool smartEnabled READ smartEnabled WRITE setSmartEnabled NOTIFY changed)
    Q_PROPERTY(bool deleteWatched READ deleteWatched WRITE setDeleteWatched NOTIFY changed)
    Q_PROPERTY(int episodesAhead READ episodesAhead NOTIFY changed)
    Q_PROPERTY(int simultaneous READ simultaneous NOTIFY changed)
    // The episodes stepper and the delete switch.
    Q_PROPERTY(bool smartControlsEnabled READ smartEnabled NOTIFY changed)
    Q_PROPERTY(bool canLowerEpisodes READ canLowerEpisodes NOTIFY changed)
    Q_PROPERTY(bool canRaiseEpisodes READ canRaiseEpisodes NOTIFY changed)
    Q_PROPERTY(bool canLowerSimultaneous READ canLowerSimultaneous NOTIFY changed)
    Q_PROPERTY(bool canRaiseSimultaneous READ canRaiseSimultaneous NOTIFY changed)
public:
    explicit SmartCardModel(QObject *parent = nullptr);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);

    bool smartEnabled() const;
    void setSmartEnabled(bool enabled);
    bool deleteWatched() const;
    void setDeleteWatched(bool enabled);
    int episodesAhead() const;
    int simultaneous() const;
    bool canLowerEpisodes() const;
    bool canRaiseEpisodes() const;
    bool canLowerSimultaneous() const;
    bool canRaiseSimultaneous() const;

    // One step down (-1) or up (+1); past an end nothing changes. The episodes stepper does
    // nothing while smart downloads are off.
    Q_INVOKABLE void stepEpisodes(int direction);
    Q_INVOKABLE void stepSimultaneous(int direction);

Q_SIGNALS:
    void engineChanged();
    void changed();

private:
    DownloadPreferences current() const;
    void write(const DownloadPreferences &preferences);

    QPointer<DownloadManager> m_engine;
};
