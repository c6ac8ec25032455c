#pragma once

#include "foundation/StoreTimer.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>

class DownloadManager;

// The failure banner's rules: it shows the engine's alert, closes it 12 s after that alert
// appeared (a newer alert has its own 12 s), and opens the failed tab of the downloads section.
class DownloadAlertController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // The alert's title, ". " and its message.
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
public:
    static constexpr std::chrono::milliseconds closeDelay { 12000 };

    explicit DownloadAlertController(QObject *parent = nullptr);
    ~DownloadAlertController() override;

    // Tests hand over timers they fire by hand; the app's are real ones.
    void setTimers(StoreTimerFactory timers);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);
    bool shown() const;
    QString name() const;
    QString detail() const;

    // "Ver detalles": the failed tab, no alert, and the main window asked to show downloads.
    Q_INVOKABLE void mostrar();
    // The close button.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void engineChanged();
    void changed();

private:
    void follow();
    void expire();

    QPointer<DownloadManager> m_engine;
    StoreTimerFactory m_timers;
    std::unique_ptr<StoreTimer> m_timer;
    QUuid m_timedID;
};
