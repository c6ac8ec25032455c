/*
 * Keeps one controller per player, keyed by player, and a host-to-player map telling which player
 * each host registered for. registerHost replaces a player's controller, and unregisterHost ends
 * it only when the leaving host still owns it. The controllers report back through didStart and
 * didStop, which publish the active player with activePlayerChanged. Controllers are shared
 * pointers, so a copy taken inside a method keeps one alive while it is being stopped.
 */
#include "playback/PictureInPicture.h"

PictureInPicture &PictureInPicture::shared()
{
    // Made on first use and lives until the program exits.
    static PictureInPicture registry;
    return registry;
}

PictureInPicture::PictureInPicture(QObject *parent)
    : QObject(parent)
{ }

PictureInPicture::~PictureInPicture()
{
    // A window that still reports while the registry goes away must find nothing to report to.
    const auto controllers = std::move(m_controllers);
    m_controllers.clear();
}

void PictureInPicture::setPlatform(Platform platform)
{
    m_platform = std::move(platform);
}

bool PictureInPicture::isSupported() const
{
    // Both platform functions must be set; isSupported is checked for emptiness before it is
    // called.
    return m_platform.isSupported && m_platform.makeController && m_platform.isSupported();
}

void PictureInPicture::registerHost(QObject *host, QObject *player)
{
    if (!host || !player || !isSupported())
        return;
    std::unique_ptr<Controller> controller = m_platform.makeController(host, player);
    if (!controller)
        return;
    // Taken before the insert, which would otherwise destroy the replaced controller before it can
    // be stopped.
    const std::shared_ptr<Controller> replaced = m_controllers.value(player);
    m_controllers.insert(player, std::shared_ptr<Controller>(std::move(controller)));
    m_owners.insert(host, player);
    // The replaced host's window closes with its controller, as the platform would drop it.
    if (replaced && replaced->isActive())
        replaced->stop();
}

void PictureInPicture::unregisterHost(QObject *host)
{
    const auto owner = m_owners.constFind(host);
    if (owner == m_owners.cend())
        return;
    QObject *player = owner.value();
    m_owners.erase(owner);
    const std::shared_ptr<Controller> controller = m_controllers.value(player);
    if (!controller || controller->host() != host)
        return;
    if (controller->isActive())
        controller->stop();
    m_controllers.remove(player);
    // Only this player is cleared, so another player's window stays published.
    if (m_activePlayer == player)
        setActivePlayer(nullptr);
}

void PictureInPicture::toggle(QObject *player)
{
    const std::shared_ptr<Controller> controller = m_controllers.value(player);
    if (!controller)
        return;
    if (controller->isActive())
        controller->stop();
    else if (controller->isPossible())
        controller->start();
}

void PictureInPicture::didStart(Controller *controller)
{
    setActivePlayer(controller ? controller->player() : nullptr);
}

void PictureInPicture::didStop(Controller *)
{
    setActivePlayer(nullptr);
}

void PictureInPicture::setActivePlayer(QObject *player)
{
    // Equal values emit nothing, so repeated reports give one signal.
    if (m_activePlayer == player)
        return;
    m_activePlayer = player;
    Q_EMIT activePlayerChanged();
}
