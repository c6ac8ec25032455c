#pragma once

#include "KeyedListModel.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppStore;
class DownloadGroupRows;
class DownloadManager;
struct DownloadRecord;

// The offline library: the finished downloads grouped by series (per playlist) or title, one row
// per group sorted by name in the interface language ignoring case, each with its downloads in
// the engine's order. The rows' watch state follows the store's history and watched marks.
class DownloadLibraryModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY languageRevisionChanged)
    Q_PROPERTY(int count READ count NOTIFY headerChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY headerChanged)
    // "2 títulos · 3,1 GB"; empty without groups.
    Q_PROPERTY(QString summary READ summary NOTIFY headerChanged)
    Q_PROPERTY(bool showsDeleteAll READ showsDeleteAll NOTIFY headerChanged)
    Q_PROPERTY(QString deleteAllText READ deleteAllText NOTIFY headerChanged)
public:
    enum Role {
        GroupKeyRole = Qt::UserRole + 1,
        NameRole,
        SizeTextRole,
        DownloadCountRole,
        ShowsTrashRole,
        TrashHelpRole,
        FirstRecordIdRole,
        // A list of maps: recordId, label, detail, playLabel, isLast.
        RowsRole,
        // The same rows as a list model that updates them in place (a DownloadGroupRows).
        RowsModelRole,
    };

    explicit DownloadLibraryModel(QObject *parent = nullptr);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);
    AppStore *store() const;
    void setStore(AppStore *store);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    int count() const { return rowCount(); }
    bool isEmpty() const { return rowCount() == 0; }
    QString summary() const;
    bool showsDeleteAll() const { return m_readyCount >= 2; }
    QString deleteAllText() const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The second line of a finished download: how far it was watched and its size.
    static QString detail(const AppStore *store, const DownloadRecord &record);
    // "Película" for a download without a series name, else its episode label.
    static QString rowLabel(const DownloadRecord &record);

    // The width of each cell of an adaptive grid: as many columns of at least `minimum` as fit,
    // `spacing` apart, sharing the whole width.
    Q_INVOKABLE static double cellWidth(double available, double minimum, double spacing);

    // A row came into view: the engine looks for its missing picture and episode name.
    Q_INVOKABLE void rowShown(const QString &id);
    // Plays a finished download offline.
    Q_INVOKABLE void play(const QString &id);

Q_SIGNALS:
    void engineChanged();
    void storeChanged();
    void languageRevisionChanged();
    void headerChanged();

private:
    struct Group
    {
        QString name;
        QList<DownloadRecord> items;
        qint64 bytes = 0;
    };

    void follow();
    void touchRows();
    QVariantList rows(const QString &key) const;

    QPointer<DownloadManager> m_engine;
    QPointer<AppStore> m_store;
    int m_languageRevision = 0;
    QHash<QString, Group> m_groups;
    // Each group's rows, made with the group and kept while it lasts.
    QHash<QString, DownloadGroupRows *> m_rowModels;
    int m_readyCount = 0;
    qint64 m_totalBytes = 0;
};
