#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// The one registry of picture-in-picture: for every player it keeps the floating-window
// controller of the video host registered last for it, starts and stops that window, and
// publishes which player is in it. Linux has no system service for this; the application
// supplies the controllers (a frameless always-on-top window showing the same frames), and
// without them, or on a platform without windows, nothing is supported.
//
// Players and hosts are known by identity only: the registry never keeps them alive.
class PictureInPicture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *activePlayer READ activePlayer NOTIFY activePlayerChanged)
    Q_PROPERTY(bool supported READ isSupported CONSTANT)

public:
    // The floating window of one player, made for one host. It reports its own start and stop
    // through didStart() and didStop().
    class Controller
    {
    public:
        virtual ~Controller() = default;
        virtual QObject *host() const = 0;
        // The player the host shows now.
        virtual QObject *player() const = 0;
        virtual bool isActive() const = 0;
        // The window can be opened at this moment (the player has a picture to show).
        virtual bool isPossible() const = 0;
        virtual void start() = 0;
        virtual void stop() = 0;
    };

    struct Platform
    {
        std::function<bool()> isSupported;
        // Nothing when no controller can be made for this host.
        std::function<std::unique_ptr<Controller>(QObject *host, QObject *player)> makeController;
    };

    static PictureInPicture &shared();

    explicit PictureInPicture(QObject *parent = nullptr);
    ~PictureInPicture() override;

    void setPlatform(Platform platform);
    bool isSupported() const;

    // Makes the host's controller the player's one, replacing an earlier host's.
    void registerHost(QObject *host, QObject *player);
    // Forgets the host; when it owns its player's controller, ends that controller (and its
    // floating window). A host whose controller was replaced forgets only itself.
    void unregisterHost(QObject *host);
    // Opens the player's floating window, or closes it when it is open.
    Q_INVOKABLE void toggle(QObject *player);

    QObject *activePlayer() const { return m_activePlayer; }

    // Reports of the controllers.
    void didStart(Controller *controller);
    void didStop(Controller *controller);

    bool hasController(QObject *player) const { return m_controllers.contains(player); }

Q_SIGNALS:
    void activePlayerChanged();

private:
    void setActivePlayer(QObject *player);

    Platform m_platform;
    QPointer<QObject> m_activePlayer;
    QHash<QObject *, std::shared_ptr<Controller>> m_controllers;
    QHash<QObject *, QObject *> m_owners; // host -> player
};
