#pragma once

#include "KeyedListModel.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class DownloadManager;
struct DownloadRecord;

// The downloads in progress (queued, preparing, downloading, paused), oldest first: a row per
// download with its name, state text, progress and controls. A progress report or a new speed
// changes only that download's row; list changes insert, remove and move rows.
class InProgressDownloadsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY languageRevisionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The speed of every transfer together; shown only while above 0.
    Q_PROPERTY(bool showsSpeed READ showsSpeed NOTIFY speedChanged)
    Q_PROPERTY(QString speedText READ speedText NOTIFY speedChanged)
public:
    enum Role {
        RecordIdRole = Qt::UserRole + 1,
        NameRole,
        StateTextRole,
        ShowsBarRole,
        FractionRole,
        // "pause.fill" or "arrow.down", with the help text that goes with it.
        StateSymbolRole,
        StateHelpRole,
        IsLastRole,
    };

    explicit InProgressDownloadsModel(QObject *parent = nullptr);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);
    int count() const { return rowCount(); }
    bool showsSpeed() const;
    QString speedText() const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The state text of a download in progress.
    static QString stateText(const DownloadManager &engine, const DownloadRecord &record);

    // Pauses a running or waiting download, resumes a paused one.
    Q_INVOKABLE void toggle(const QString &id);
    // Stops the download and deletes it at once.
    Q_INVOKABLE void cancel(const QString &id);

Q_SIGNALS:
    void engineChanged();
    void languageRevisionChanged();
    void countChanged();
    void speedChanged();

private:
    void follow();
    void refresh(const QString &id);
    void followSpeeds();

    QPointer<DownloadManager> m_engine;
    int m_languageRevision = 0;
    // The speeds the rows last showed.
    QHash<QString, double> m_shownSpeeds;
};
