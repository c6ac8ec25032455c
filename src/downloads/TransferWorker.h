#pragma once

#include "downloads/ResumeBlob.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One HTTP(S) transfer of a download into a partial file, on a thread of its own with its own
// network access manager. Its callbacks run on that thread, in order; the last one is `done`,
// called once unless a stop asked for the transfer to end.
class TransferWorker : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        QUrl url;
        QString userAgent;
        // The partial file; its sidecar is the same path with ".json" added.
        QString partialPath;
        // Continue the partial from this point.
        std::optional<ResumeBlob> resume;
        // The full size known beforehand (the probe's), 0 when unknown.
        qint64 expectedTotal = 0;
        int idleMs = 60'000;
        qint64 overallMs = 86'400'000;
    };

    struct Outcome
    {
        enum class Kind {
            // An HTTP answer arrived whole (any status).
            finished,
            // The transfer was cut: a network error, one of our timers, or a short body.
            interrupted,
            // The server refused to continue the partial; it has been deleted.
            rangeRejected,
        };
        Kind kind = Kind::finished;
        int status = 0;
        QString contentType;
        QString server;
        // Bytes the partial holds (the whole file when finished with a success).
        qint64 size = 0;
        // The start (600 bytes at most) of the body of an answer that was not a success.
        QByteArray bodyStart;
        // Writing the partial failed; the partial has been deleted.
        bool writeFailed = false;
        QString writeError;
        // Network code and system text of an interruption.
        int code = 0;
        QString message;
        // What continues the transfer later, when the server showed it can.
        std::optional<QByteArray> resumeData;
    };

    using Progress = std::function<void(qint64 written, qint64 expected)>;
    using Done = std::function<void(const Outcome &)>;

    TransferWorker(Job job, Progress progress, Done done);
    ~TransferWorker() override;

    static QString sidecarPath(const QString &partialPath) { return partialPath + QStringLiteral(".json"); }

    // On the worker's thread: starts the request.
    void start();
    // On the worker's thread: ends the transfer without `done`. Keeping, `stopped` gets what
    // continues it (empty when nothing can); otherwise the partial and its sidecar are deleted.
    void stop(bool keep, std::function<void(const QByteArray &)> stopped);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void abortWith(int code);
    void finish(Outcome outcome);
    std::optional<QByteArray> blob() const;
    void discardPartial();

    Job m_job;
    Progress m_progress;
    Done m_done;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QTimer *m_idle = nullptr;
    QTimer *m_overall = nullptr;
    QFile m_file;
    bool m_headersSeen = false;
    bool m_writing = false;
    bool m_rangeSupport = false;
    bool m_rangeRejected = false;
    bool m_writeFailed = false;
    bool m_ended = false;
    QString m_writeError;
    int m_reason = 0;
    std::optional<bool> m_keep;
    std::function<void(const QByteArray &)> m_stopped;
    qint64 m_written = 0;
    qint64 m_total = 0;
    std::optional<QString> m_etag;
    std::optional<QString> m_lastModified;
    QByteArray m_bodyStart;
};
