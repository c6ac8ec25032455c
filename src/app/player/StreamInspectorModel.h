#pragma once

#include "model/StreamStats.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the stream inspector shows for one statistics sample: its sections, their rows (label,
// value, tone) and which blocks are present. Rows are maps {label, value, tone}; a tone is ""
// (plain) or a PanelTones name.
class StreamInspectorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StreamStats stats READ stats WRITE setStats NOTIFY inputsChanged)
    // The same sample as QML holds it: a StreamStats, or nothing (an empty sample).
    Q_PROPERTY(QVariant sample READ sample WRITE setSample NOTIFY inputsChanged)
    Q_PROPERTY(bool isLive READ isLive WRITE setIsLive NOTIFY inputsChanged)
    Q_PROPERTY(QString engineLabel READ engineLabel WRITE setEngineLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputsChanged)
    Q_PROPERTY(bool theater READ theater WRITE setTheater NOTIFY inputsChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY inputsChanged)
    Q_PROPERTY(bool hasProbe READ hasProbe WRITE setHasProbe NOTIFY inputsChanged)
    // Bound to the store's language revision: every text is read again when it changes.
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY inputsChanged)

    Q_PROPERTY(int quality READ quality NOTIFY inputsChanged)
    Q_PROPERTY(QString qualityTitle READ qualityTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString qualityTone READ qualityTone NOTIFY inputsChanged)
    Q_PROPERTY(QString signalTitle READ signalTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString videoTitle READ videoTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString audioTitle READ audioTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString connectionTitle READ connectionTitle NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList signalRows READ signalRows NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList videoRows READ videoRows NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList audioRows READ audioRows NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList connectionRows READ connectionRows NOTIFY inputsChanged)
    Q_PROPERTY(bool showsVideo READ showsVideo NOTIFY inputsChanged)
    Q_PROPERTY(bool showsSpeedRow READ showsSpeedRow NOTIFY inputsChanged)
    Q_PROPERTY(bool showsTopSpacer READ showsTopSpacer NOTIFY inputsChanged)
    Q_PROPERTY(double blockSpacing READ blockSpacing NOTIFY inputsChanged)
    Q_PROPERTY(double padding READ padding NOTIFY inputsChanged)

public:
    using QObject::QObject;

    const StreamStats &stats() const { return m_stats; }
    void setStats(const StreamStats &stats);
    QVariant sample() const { return QVariant::fromValue(m_stats); }
    void setSample(const QVariant &sample) { setStats(sample.value<StreamStats>()); }
    bool isLive() const { return m_isLive; }
    void setIsLive(bool isLive);
    QString engineLabel() const { return m_engineLabel; }
    void setEngineLabel(const QString &label);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool theater() const { return m_theater; }
    void setTheater(bool theater);
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    bool hasProbe() const { return m_hasProbe; }
    void setHasProbe(bool hasProbe);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    int quality() const;
    QString qualityTitle() const;
    QString qualityTone() const;
    QString signalTitle() const;
    QString videoTitle() const;
    QString audioTitle() const;
    QString connectionTitle() const;
    QVariantList signalRows() const;
    QVariantList videoRows() const;
    QVariantList audioRows() const;
    QVariantList connectionRows() const;
    bool showsVideo() const { return !m_stats.isAudioOnly; }
    // The server speed test needs an address and the full panel.
    bool showsSpeedRow() const { return m_hasProbe && !m_compact; }
    // The full panel leaves room for the window buttons in theatre mode and full screen.
    bool showsTopSpacer() const { return !m_compact && (m_theater || m_fullScreen); }
    double blockSpacing() const { return m_compact ? 13 : 18; }
    double padding() const { return m_compact ? 12 : 16; }

Q_SIGNALS:
    void inputsChanged();

private:
    template <typename T> void assign(T &field, const T &value);

    StreamStats m_stats;
    bool m_isLive = false;
    QString m_engineLabel;
    bool m_compact = false;
    bool m_theater = false;
    bool m_fullScreen = false;
    bool m_hasProbe = false;
    int m_languageRevision = 0;
};
