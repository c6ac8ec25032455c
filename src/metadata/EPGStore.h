#pragma once

#include "model/EPGEntry.h"
#include "model/MediaItem.h"
#include "model/Playlist.h"
#include "model/PlaybackRequest.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <optional>

// The key of one live channel's guide: a panel playlist and the panel's stream identifier.
// QML holds it as an opaque value and hands it back to the guide.
struct EPGClave
{
    Q_GADGET
    Q_PROPERTY(QString streamID MEMBER streamID)
public:
    QUuid playlistID;
    QString streamID;

    bool operator==(const EPGClave &) const = default;
};
Q_DECLARE_METATYPE(EPGClave)
size_t qHash(const EPGClave &key, size_t seed = 0);

// The short programme guide (now and next) of live channels of panel playlists. Answers are
// kept in memory for the whole run; at most three requests run at once, urgent ones first; a
// clock moves every 30 s and everything that depends on the time of day reads it.
// Lives on the main thread. `guias` (guides), `cargando` (loading), `ahora` (now) and the
// Spanish operation names are this program's own names.
class EPGStore : public QObject
{
    Q_OBJECT
    // Changes with the guides, the set of loading channels and the clock.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QDateTime ahora READ ahora NOTIFY revisionChanged)
public:
    using Clave = EPGClave;
    // What a channel's guide view shows.
    enum class Vista { Programas, Cargando, SinGuia };
    Q_ENUM(Vista)
    static constexpr int maxRunning = 3;
    static constexpr int entryLimit = 12;
    static constexpr int clockIntervalMs = 30 * 1000;

    // What the guide needs of the application store, which sits above it.
    struct Host
    {
        // Never fails: an empty list when the channel has no guide or cannot be reached.
        std::function<QFuture<QList<EPGEntry>>(const QUuid &playlistID, const QString &streamID, int limit)> loadEPG;
        // The kind of the first playlist with this identifier; none when there is none.
        std::function<std::optional<PlaylistKind>(const QUuid &playlistID)> playlistKind;
        std::function<std::optional<QUuid>()> selectedPlaylistID;
    };
    using Now = std::function<QDateTime()>;

    // The one guide, created on first use; it lives until the application object goes.
    static EPGStore &shared();

    explicit EPGStore(QObject *parent = nullptr);

    QObject *store() const { return m_store; }
    // The store installs itself and what the guide reads of it. Without a store (or once it
    // is gone) no key can be built and waiting keys are dropped.
    void setStore(QObject *store, Host host = {});

    // The real clock (answer times, and the guide clock's ticks). Tests drive it.
    void setNow(Now now);
    // Moves the guide clock to the real clock's time; the 30 s timer calls it.
    void tick();
    // Stops the 30 s timer, for tests that drive the clock themselves.
    void stopClock();

    std::optional<Clave> clave(const MediaItem &item) const;
    std::optional<Clave> clave(const PlaybackRequest &request) const;

    void solicitar(const std::optional<Clave> &clave, bool urgente);
    void abandonar(const std::optional<Clave> &clave);

    std::optional<EPGEntry> actual(const std::optional<Clave> &clave) const;
    std::optional<EPGEntry> siguiente(const std::optional<Clave> &clave) const;
    QList<EPGEntry> programas(const std::optional<Clave> &clave) const;
    bool sinGuia(const std::optional<Clave> &clave) const;
    QString quedan(const EPGEntry &entry) const;
    static QString hora(const QDateTime &date);
    // The part of the programme that has passed at the guide clock's time, 0 to 1; 0 when
    // the programme does not end after it starts.
    static double progreso(const EPGEntry &entry, const QDateTime &ahora);

    const QHash<Clave, QList<EPGEntry>> &guias() const { return m_guias; }
    const QSet<Clave> &cargando() const { return m_cargando; }
    QDateTime ahora() const { return m_ahora; }
    int revision() const { return m_revision; }
    // The waiting queue, first to be served first (for tests and benchmarks).
    const QList<Clave> &cola() const { return m_cola; }
    int enCurso() const { return m_enCurso; }

    // For QML: keys are opaque values (undefined for none); programmes are maps with "id",
    // "title", "details", "start" and "end"; an absent programme is an empty map.
    Q_INVOKABLE void solicitar(const QVariant &clave, bool urgente);
    Q_INVOKABLE void abandonar(const QVariant &clave);
    Q_INVOKABLE QVariant actual(const QVariant &clave) const;
    Q_INVOKABLE QVariant siguiente(const QVariant &clave) const;
    Q_INVOKABLE QVariantList programas(const QVariant &clave) const;
    Q_INVOKABLE bool sinGuia(const QVariant &clave) const;
    Q_INVOKABLE bool estaCargando(const QVariant &clave) const;
    // The programmes when some have not ended; else the wait while the channel loads or has
    // not been answered yet; else that it has no guide (also without a key).
    Vista vista(const std::optional<Clave> &clave) const;
    Q_INVOKABLE Vista vista(const QVariant &clave) const { return vista(keyFrom(clave)); }
    Q_INVOKABLE QString quedan(const QVariantMap &programme) const;
    Q_INVOKABLE QString horaDe(const QDateTime &date) const { return hora(date); }
    Q_INVOKABLE double progreso(const QVariantMap &programme) const;

    static std::optional<Clave> keyFrom(const QVariant &value);
    static QVariant keyValue(const std::optional<Clave> &clave);
    static QVariantMap entryMap(const std::optional<EPGEntry> &entry);
    static std::optional<EPGEntry> entryFrom(const QVariantMap &map);

Q_SIGNALS:
    void revisionChanged();

private:
    void siguienteDeLaCola();
    void start(const Clave &clave);
    void answer(const Clave &clave, const QList<EPGEntry> &entries);
    void bump();
    qint64 waitAfterAnswer(const Clave &clave) const;
    bool hasHost() const { return m_store && m_host.loadEPG && m_host.playlistKind; }

    QHash<Clave, QList<EPGEntry>> m_guias;
    QSet<Clave> m_cargando;
    QDateTime m_ahora;
    QPointer<QObject> m_store;
    Host m_host;
    QHash<Clave, QDateTime> m_pedidaEn;
    QList<Clave> m_cola;
    int m_enCurso = 0;
    QTimer m_reloj;
    Now m_now;
    int m_revision = 0;
};
