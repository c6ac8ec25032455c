#pragma once

#include "playback/ServerSpeedTest.h"

#include <QFutureWatcher>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <stop_token>

// The inspector's "is the server fast enough?" row: it works out the rate the stream needs, runs a
// measurement on request and words the verdict. It lives as long as its inspector, so a new
// statistics sample never resets it; a new address drops the pending lookup and stops a running
// measurement, and an answer that arrives after the row is gone is dropped with it.
class ServerSpeedRowModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString userAgent READ userAgent WRITE setUserAgent NOTIFY changed)
    Q_PROPERTY(double requiredMbps READ requiredMbps WRITE setRequiredMbps NOTIFY changed)
    Q_PROPERTY(double durationSeconds READ durationSeconds WRITE setDurationSeconds NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)

    Q_PROPERTY(bool measuring READ measuring NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool showsRequiredRow READ showsRequiredRow NOTIFY changed)
    Q_PROPERTY(QString requiredText READ requiredText NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
    Q_PROPERTY(QString verdictText READ verdictText NOTIFY changed)
    Q_PROPERTY(QString verdictTone READ verdictTone NOTIFY changed)
    Q_PROPERTY(QString noAnswerText READ noAnswerText NOTIFY changed)
    Q_PROPERTY(QString pauseHint READ pauseHint NOTIFY changed)

public:
    struct Verdict
    {
        QString text;
        QString tone; // a PanelTones name
        bool operator==(const Verdict &) const = default;
    };

    explicit ServerSpeedRowModel(QObject *parent = nullptr);
    ~ServerSpeedRowModel() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString userAgent() const { return m_userAgent; }
    void setUserAgent(const QString &userAgent);
    double requiredMbps() const { return m_requiredMbps; }
    void setRequiredMbps(double mbps);
    double durationSeconds() const { return m_durationSeconds; }
    void setDurationSeconds(double seconds);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    bool measuring() const { return m_measuring; }
    bool failed() const { return m_failed; }
    bool hasResult() const { return m_result.has_value(); }
    const std::optional<ServerSpeedTest::Result> &result() const { return m_result; }
    const std::optional<double> &measuredRequired() const { return m_measuredRequired; }
    // "idle", "measuring", "noAnswer" or "measured".
    QString state() const;
    QString buttonText() const;
    bool showsRequiredRow() const;
    QString requiredText() const;
    QString speedText() const;
    QString verdictText() const { return verdict() ? verdict()->text : QString(); }
    QString verdictTone() const { return verdict() ? verdict()->tone : QString(); }

    QString noAnswerText() const;
    QString pauseHint() const;

    // The server's own answer when above 0, else the stage's figure when above 0, else nothing.
    std::optional<double> requiredRate() const;
    std::optional<Verdict> verdict() const;
    static Verdict verdictFor(double measuredMbps, std::optional<double> required);

    Q_INVOKABLE void measure();
    // How long a measurement downloads; tests shorten it.
    void setMeasureSeconds(double seconds) { m_measureSeconds = seconds; }
    void setOptions(const ServerSpeedTest::Options &options) { m_options = options; }

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();
    void changed();

private:
    void loadRequired();
    void stopMeasurement();

    QUrl m_url;
    QString m_userAgent;
    double m_requiredMbps = 0;
    double m_durationSeconds = 0;
    int m_languageRevision = 0;
    bool m_complete = true; // false between classBegin and componentComplete in QML

    bool m_measuring = false;
    bool m_failed = false;
    std::optional<ServerSpeedTest::Result> m_result;
    std::optional<double> m_measuredRequired;

    double m_measureSeconds = 6;
    ServerSpeedTest::Options m_options;
    std::unique_ptr<QFutureWatcher<std::optional<double>>> m_lookup;
    std::unique_ptr<QFutureWatcher<std::optional<ServerSpeedTest::Result>>> m_measurement;
    std::stop_source m_stop;
};
