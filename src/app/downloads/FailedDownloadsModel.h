#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class DownloadManager;

// The failed downloads, newest first, as the engine lists them. Rows follow the engine by id: a
// download that leaves is removed, a new failure is inserted in its place, a changed one is
// updated; the list is never reset.
class FailedDownloadsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The downloads screen's model hands out its failed list.")
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY languageRevisionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        RecordIdRole = Qt::UserRole + 1,
        NameRole,
        ErrorTitleRole,
        ErrorTextRole,
        LogCountRole,
        LogToggleRole,
    };

    explicit FailedDownloadsModel(QObject *parent = nullptr);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);
    int count() const { return int(m_ids.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString idAt(int row) const { return m_ids.value(row); }
    // The printable log of a record, asked for now.
    Q_INVOKABLE QString logText(const QString &id) const;
    // Puts the record's log of this moment on the clipboard as plain text.
    Q_INVOKABLE void copyLog(const QString &id) const;
    Q_INVOKABLE void retry(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void retryAll();
    Q_INVOKABLE void removeAll();

Q_SIGNALS:
    void engineChanged();
    void languageRevisionChanged();
    void countChanged();

private:
    void follow();
    void refresh(const QString &id);

    QPointer<DownloadManager> m_engine;
    int m_languageRevision = 0;
    QStringList m_ids;
};
