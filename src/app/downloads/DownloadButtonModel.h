#pragma once

#include "downloads/DownloadRecord.h"
#include "model/PlaybackRequest.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DownloadManager;

// The download control of one movie or episode: the phase of its download and what the control
// says, shows and does in it. The same rules serve the three looks (icon, pill, hero).
class DownloadButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadManager *engine READ engine WRITE setEngine NOTIFY changed)
    // A PlaybackRequest, or nothing.
    Q_PROPERTY(QVariant request READ requestValue WRITE setRequestValue NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)
    // Nothing is shown without a request or for a live one.
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    // "none", "queued", "preparing", "downloading", "paused", "done" or "failed".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    // The symbol of the phase; the ring's own symbol for the two ring phases; empty while preparing.
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(bool showsRing READ showsRing NOTIFY changed)
    // The ring's arc: the progress, never under 3 %.
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)
    // Finished and failed downloads open a menu; the other phases act on a click.
    Q_PROPERTY(bool opensMenu READ opensMenu NOTIFY changed)
    // Each item: text, symbol, action ("" for a text line), destructive.
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY changed)
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY changed)
public:
    explicit DownloadButtonModel(QObject *parent = nullptr);

    DownloadManager *engine() const { return m_engine.data(); }
    void setEngine(DownloadManager *engine);
    QVariant requestValue() const;
    void setRequestValue(const QVariant &value);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    bool isVisible() const;
    QString phase() const;
    QString text() const;
    QString help() const;
    QString icon() const;
    bool showsRing() const;
    double ringFraction() const;
    bool opensMenu() const;
    QVariantList menuItems() const;
    bool hasRecord() const { return record().has_value(); }
    double fraction() const;

    // The engine's id of the request's title; empty without a playlist or an item.
    static QString recordID(const PlaybackRequest &request);

    // The click of the phases shown as a button.
    Q_INVOKABLE void tap();
    // Runs a menu item's action.
    Q_INVOKABLE void trigger(const QString &action);
    // "Borrar" in the delete confirmation.
    Q_INVOKABLE void confirmDelete();

Q_SIGNALS:
    void changed();
    // "Borrar descarga" was chosen: the view asks before deleting.
    void deleteConfirmationRequested();

private:
    std::optional<DownloadRecord> record() const;
    QString speedSuffix() const;
    void onRecordUpdated(const QString &id);

    QPointer<DownloadManager> m_engine;
    std::optional<PlaybackRequest> m_request;
    int m_languageRevision = 0;
};
