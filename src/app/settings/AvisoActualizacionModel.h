#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class UpdateChecker;

// The update notice beside the main window: starts the automatic check once per launch and says
// what the alert shows for the pending notice. An optional notice offers "Más tarde" and goes
// when the alert closes; a mandatory one has only "Descargar" and comes back after every close.
class AvisoActualizacionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)
    Q_PROPERTY(bool presented READ presented NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY changed)
    Q_PROPERTY(QString laterText READ laterText NOTIFY changed)
    // "Más tarde" shows, and Escape closes the alert: only for an optional notice.
    Q_PROPERTY(bool showsLater READ showsLater NOTIFY changed)

public:
    explicit AvisoActualizacionModel(QObject *parent = nullptr);

    // The application's checker unless a test gives another.
    void setChecker(UpdateChecker *checker);

    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    bool presented() const;
    QString title() const;
    QString message() const;
    QString downloadText() const;
    QString laterText() const;
    bool showsLater() const;

    // The main window is on screen: the automatic check, unless a check was made in this launch.
    Q_INVOKABLE void windowShown();
    Q_INVOKABLE void descargar();
    Q_INVOKABLE void masTarde();
    // The alert closed, whatever closed it. True when it must show again (a mandatory notice).
    Q_INVOKABLE bool closed();

Q_SIGNALS:
    void changed();

private:
    QPointer<UpdateChecker> m_checker;
    QMetaObject::Connection m_following;
    int m_languageRevision = 0;
};
