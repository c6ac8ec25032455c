#pragma once

#include "model/PlaybackRequest.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class DownloadManager;

// The download button of a whole season: a summary of its episodes' downloads, the label that
// says it, and a click that asks for every episode still missing, in order.
class SeasonDownloadModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY changed)
    // A list of PlaybackRequest, one per episode, in display order.
    Q_PROPERTY(QVariantList requests READ requestValues WRITE setRequestValues NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
public:
    struct Summary
    {
        int done = 0;
        int running = 0;
        int paused = 0;
        int failed = 0;
        QList<PlaybackRequest> missing;
    };

    explicit SeasonDownloadModel(QObject *parent = nullptr);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);
    QVariantList requestValues() const;
    void setRequestValues(const QVariantList &values);
    void setRequests(const QList<PlaybackRequest> &requests);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    Summary summary() const;
    bool isVisible() const { return !m_requests.isEmpty(); }
    bool isEnabled() const { return isVisible() && !summary().missing.isEmpty(); }
    QString text() const;
    QString symbol() const;
    QString help() const;

    // Asks for every missing episode, in order.
    Q_INVOKABLE void click();

Q_SIGNALS:
    void changed();

private:
    struct Label
    {
        QString text;
        QString symbol;
        QString help;
    };
    Label label() const;

    QPointer<DownloadManager> m_engine;
    QList<PlaybackRequest> m_requests;
    int m_languageRevision = 0;
};
