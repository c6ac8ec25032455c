#pragma once

#include "foundation/StoreTimer.h"
#include "maintenance/CacheUsage.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppStore;
class CacheManager;

// What the "Caché" group of the settings shows and does: the usage summary and its bar, the size
// limit, the automatic cleaning and the clearing menu. While the group is shown (`active`) the
// usage is measured again every 3 s.
class CacheSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    // The summary line and its bar.
    Q_PROPERTY(QString storedLabel READ storedLabel NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool overLimit READ overLimit NOTIFY changed)
    Q_PROPERTY(double imagesShare READ imagesShare NOTIFY changed)
    Q_PROPERTY(double catalogShare READ catalogShare NOTIFY changed)
    Q_PROPERTY(double metadataShare READ metadataShare NOTIFY changed)
    // Artwork, catalogue, title data: "<name> · <bytes>".
    Q_PROPERTY(QStringList legends READ legends NOTIFY changed)
    // The size limit.
    Q_PROPERTY(QString limitTitle READ limitTitle NOTIFY changed)
    Q_PROPERTY(QString limitDetail READ limitDetail NOTIFY changed)
    Q_PROPERTY(QString limitText READ limitText NOTIFY changed)
    Q_PROPERTY(int limitMB READ limitMB WRITE setLimitMB NOTIFY changed)
    Q_PROPERTY(int limitMinimumMB READ limitMinimumMB CONSTANT)
    Q_PROPERTY(int limitMaximumMB READ limitMaximumMB CONSTANT)
    Q_PROPERTY(int limitStepMB READ limitStepMB CONSTANT)
    // The automatic cleaning.
    Q_PROPERTY(QString automaticTitle READ automaticTitle NOTIFY changed)
    Q_PROPERTY(QString automaticDetail READ automaticDetail NOTIFY changed)
    Q_PROPERTY(QStringList intervalTitles READ intervalTitles NOTIFY changed)
    Q_PROPERTY(int intervalIndex READ intervalIndex WRITE setIntervalIndex NOTIFY changed)
    // The clearing menu: entries {title, symbol, destructive}, in order.
    Q_PROPERTY(QString cleanTitle READ cleanTitle NOTIFY changed)
    Q_PROPERTY(QString cleanDetail READ cleanDetail NOTIFY changed)
    Q_PROPERTY(QString cleanLabel READ cleanLabel NOTIFY changed)
    Q_PROPERTY(QVariantList cleanItems READ cleanItems NOTIFY changed)

public:
    static constexpr int refreshSeconds = 3;

    // The entries of the clearing menu.
    enum class Clean { images, catalog, everything };

    // On the application's store and cache manager, with the refresh timer from `timerSource()`.
    explicit CacheSettingsModel(QObject *parent = nullptr);
    CacheSettingsModel(AppStore *store, CacheManager *manager, StoreTimerFactory timers, QObject *parent = nullptr);
    ~CacheSettingsModel() override;

    // Where models made from QML take their refresh timer: real timers unless a test hands others.
    static StoreTimerFactory &timerSource();

    bool active() const { return m_active; }
    // Shown: measures at once and then every 3 s; hidden: stops.
    void setActive(bool active);

    QString title() const;
    QString symbol() const { return QStringLiteral("internaldrive"); }
    QString storedLabel() const;
    QString summary() const;
    bool overLimit() const;
    double imagesShare() const;
    double catalogShare() const;
    double metadataShare() const;
    QStringList legends() const;
    QString limitTitle() const;
    QString limitDetail() const;
    QString limitText() const;
    int limitMB() const;
    void setLimitMB(int limitMB);
    int limitMinimumMB() const;
    int limitMaximumMB() const;
    int limitStepMB() const;
    QString automaticTitle() const;
    QString automaticDetail() const;
    QStringList intervalTitles() const;
    int intervalIndex() const;
    void setIntervalIndex(int index);
    QString cleanTitle() const;
    QString cleanDetail() const;
    QString cleanLabel() const;
    QVariantList cleanItems() const;

    // The stepper: one step up (1) or down (-1), kept within the range.
    Q_INVOKABLE void stepLimit(int direction);
    // Runs the clearing menu's entry at `index` at once, without asking.
    Q_INVOKABLE void clean(int index);
    void clean(Clean what);

    // Bytes in decimal units (KB, MB, GB): the largest unit that gives at least 1, else KB; no
    // decimals in KB, one in MB, two in GB, trailing zeros dropped; the language's decimal mark.
    static QString byteText(qint64 bytes, bool spanish);
    // Medium date and short time in local time: "5 mar 2026, 10:00" / "Mar 5, 2026, 10:00 AM".
    static QString dateText(const QDateTime &date, bool spanish);
    // The automatic row's detail for these settings at `now`.
    static QString automaticDetail(const std::optional<QDateTime> &nextCleaning, const std::optional<QDateTime> &lastCleaned,
        const QDateTime &now, bool spanish);
    // The bar's scale: the larger of the limit and the total, 1 when that is below 2.
    static double scale(qint64 limitBytes, const CacheUsage &usage);

Q_SIGNALS:
    void activeChanged();
    void changed();

private:
    void tick();
    CacheUsage usage() const;
    qint64 limitBytes() const;
    double share(qint64 bytes) const;

    QPointer<AppStore> m_store;
    QPointer<CacheManager> m_manager;
    std::unique_ptr<StoreTimer> m_refresh;
    bool m_active = false;
};
