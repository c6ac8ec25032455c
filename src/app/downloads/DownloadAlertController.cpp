/*
 * Keeps the failure banner in step with the DownloadManager's alert and closes it after
 * closeDelay. follow runs when the alert changes, when the engine is set and when timers are
 * swapped. It starts one countdown per alert id and emits changed for the properties. The timer is
 * made lazily from the factory on the first alert. expire clears the alert only if it is still the
 * one that was timed.
 */
#include "DownloadAlertController.h"

#include "downloads/DownloadManager.h"
#include "foundation/Notifications.h"

using namespace Qt::StringLiterals;

DownloadAlertController::DownloadAlertController(QObject *parent)
    : QObject(parent)
    , m_timers(systemTimers())
{ }

DownloadAlertController::~DownloadAlertController() = default;

void DownloadAlertController::setTimers(StoreTimerFactory timers)
{
    m_timers = std::move(timers);
    // Dropping the old timer also drops its connection; follow makes a new one from the new
    // factory if an alert is up.
    m_timer.reset();
    m_timedID = QUuid();
    follow();
}

void DownloadAlertController::setEngine(DownloadManager *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine)
        connect(engine, &DownloadManager::alertChanged, this, &DownloadAlertController::follow);
    Q_EMIT engineChanged();
    follow();
}

bool DownloadAlertController::shown() const
{
    return m_engine && m_engine->hasAlert();
}

QString DownloadAlertController::name() const
{
    return shown() ? m_engine->alert()->name : QString();
}

QString DownloadAlertController::detail() const
{
    if (!shown())
        return {};
    const DownloadAlert &alert = *m_engine->alert();
    return alert.title + u". "_s + alert.message;
}

void DownloadAlertController::follow()
{
    const std::optional<DownloadAlert> alert = m_engine ? m_engine->alert() : std::nullopt;
    if (!alert) {
        // The card went away: its countdown goes with it.
        if (m_timer)
            m_timer->stop();
        m_timedID = QUuid();
    } else if (alert->id != m_timedID || !m_timer || !m_timer->isActive()) {
        if (!m_timer) {
            m_timer = m_timers();
            connect(m_timer.get(), &StoreTimer::timeout, this, &DownloadAlertController::expire);
        }
        m_timedID = alert->id;
        m_timer->start(closeDelay);
    }
    Q_EMIT changed();
}

void DownloadAlertController::expire()
{
    // A timeout for an older alert leaves a newer alert in place.
    if (m_engine && m_engine->alert() && m_engine->alert()->id == m_timedID)
        m_engine->clearAlert();
}

void DownloadAlertController::mostrar()
{
    if (!m_engine)
        return;
    m_engine->setTab(DownloadManager::Tab::failed);
    m_engine->clearAlert();
    Notifications::instance().post(QString::fromLatin1(Notifications::showDownloadsRequestedName));
}

void DownloadAlertController::close()
{
    if (m_engine)
        m_engine->clearAlert();
}
