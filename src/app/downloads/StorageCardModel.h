#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DownloadManager;

// The storage card: the disk's free and total space, the share downloads and other apps take of
// it, and the downloads' size limit with its stepper (5 to 500 GB by 5). The disk is asked again
// whenever the engine's records, progress or preferences change.
class StorageCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)
    // "120 GB libres de 500 GB"; empty when the disk cannot tell.
    Q_PROPERTY(QString diskText READ diskText NOTIFY changed)
    Q_PROPERTY(bool showsBar READ showsBar NOTIFY changed)
    Q_PROPERTY(double downloadsShare READ downloadsShare NOTIFY changed)
    Q_PROPERTY(double otherShare READ otherShare NOTIFY changed)
    Q_PROPERTY(QString barLabel READ barLabel NOTIFY changed)
    Q_PROPERTY(QString usedLegend READ usedLegend NOTIFY changed)
    Q_PROPERTY(QString limitText READ limitText NOTIFY changed)
    Q_PROPERTY(bool canLowerLimit READ canLowerLimit NOTIFY changed)
    Q_PROPERTY(bool canRaiseLimit READ canRaiseLimit NOTIFY changed)
public:
    static constexpr double lowestLimit = 5;
    static constexpr double highestLimit = 500;
    static constexpr double limitStep = 5;
    // The narrowest downloads segment drawn for a share above nothing.
    static constexpr double smallestSegment = 3;

    explicit StorageCardModel(QObject *parent = nullptr);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    QString diskText() const;
    bool showsBar() const;
    // used ÷ total, at most 1.
    double downloadsShare() const;
    // (total − free − used) ÷ total, at least 0 and at most what downloads leave.
    double otherShare() const;
    Q_INVOKABLE double downloadsWidth(double barWidth) const;
    Q_INVOKABLE double otherWidth(double barWidth) const;
    QString barLabel() const;
    QString usedLegend() const;
    // limitGB × 1,000,000,000 as a byte text.
    QString limitText() const;
    bool canLowerLimit() const;
    bool canRaiseLimit() const;
    // One step down (-1) or up (+1); past an end nothing changes.
    Q_INVOKABLE void stepLimit(int direction);

    // The limit in bytes; a value with no 64-bit byte count reads as the nearest end of the range.
    static qint64 limitBytes(double limitGB);

Q_SIGNALS:
    void engineChanged();
    void changed();

private:
    struct Disk
    {
        qint64 free = 0;
        qint64 total = 0;
    };

    void refresh();
    double limitGB() const;

    QPointer<DownloadManager> m_engine;
    int m_languageRevision = 0;
    std::optional<Disk> m_disk;
    qint64 m_used = 0;
};
