#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppStore;
class DownloadManager;

// The smart-downloads chip beside the season heading: what the preferences say, and a way to the
// downloads section where they are edited.
class SmartChipModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool smartEnabled READ smartEnabled NOTIFY changed)
    // "Descargas inteligentes: 2 por delante" or "Descargas inteligentes: desactivadas".
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY changed)

public:
    explicit SmartChipModel(QObject *parent = nullptr);
    SmartChipModel(AppStore *store, DownloadManager *downloads, QObject *parent = nullptr);

    bool smartEnabled() const;
    QString text() const;
    QString toolTip() const;

    // Opens the downloads section (which closes the page when the section really changes).
    Q_INVOKABLE void open();

Q_SIGNALS:
    void changed();

private:
    QPointer<AppStore> m_store;
    QPointer<DownloadManager> m_downloads;
};
