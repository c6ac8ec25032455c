#pragma once

#include "TrailerPage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class TrailerEvents;

// The trailer sheet's state: the cleaned keys and the page built from them, the key on screen,
// the blocked notice, the header and the way out to YouTube in the browser.
class TrailerSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QStringList keys READ keys WRITE setKeys NOTIFY keysChanged)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY titleChanged)

    Q_PROPERTY(QStringList cleanKeys READ cleanKeys NOTIFY keysChanged)
    Q_PROPERTY(QString header READ header NOTIFY titleChanged)
    Q_PROPERTY(int actual READ actual NOTIFY stateChanged)
    Q_PROPERTY(bool bloqueado READ bloqueado NOTIFY stateChanged)
    // YouTube's watch page of the key on screen; empty when there is none.
    Q_PROPERTY(QUrl watchUrl READ watchUrl NOTIFY stateChanged)
    Q_PROPERTY(bool hasWatchUrl READ hasWatchUrl NOTIFY stateChanged)
    // The page and its base address.
    Q_PROPERTY(QString html READ html NOTIFY keysChanged)
    Q_PROPERTY(QUrl baseUrl READ baseUrl CONSTANT)
    // The object the page's channel reaches; null once the sheet closed.
    Q_PROPERTY(QObject *events READ events NOTIFY eventsChanged)
public:
    explicit TrailerSheetModel(QObject *parent = nullptr);
    ~TrailerSheetModel() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QStringList keys() const { return m_keys; }
    void setKeys(const QStringList &keys);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    QStringList cleanKeys() const { return m_clean; }
    QString header() const;
    int actual() const { return m_state.actual; }
    bool bloqueado() const { return m_state.bloqueado; }
    QUrl watchUrl() const;
    bool hasWatchUrl() const { return !watchUrl().isEmpty(); }
    QString html() const;
    QUrl baseUrl() const { return TrailerPage::baseUrl(); }
    QObject *events() const;

    // A message from the page.
    Q_INVOKABLE void receive(const QString &message);
    // Opens the trailer on screen in the browser.
    Q_INVOKABLE void openWatch();
    // The page asked for a new window: only an https YouTube address goes to the browser.
    Q_INVOKABLE bool openRequested(const QUrl &url);
    Q_INVOKABLE bool allowsNavigation(const QUrl &url, bool mainFrame) const;
    // The sheet is shown again: a new channel object, the first key, no notice.
    Q_INVOKABLE void open();
    // The sheet closed: the channel object goes.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void titleChanged();
    void keysChanged();
    void stateChanged();
    void eventsChanged();

private:
    void setState(TrailerPage::State state);

    QString m_title;
    QStringList m_keys;
    QStringList m_clean;
    int m_languageRevision = 0;
    TrailerPage::State m_state;
    QPointer<TrailerEvents> m_events;
};
