#pragma once

#include "maintenance/UpdateChecker.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The "Buscar actualizaciones" button of the settings page and the line under it: a check by
// hand, which also rules out the automatic check of this launch. While it runs the button shows a
// spinner and is disabled; afterwards the line says the outcome (nothing for a newer build: the
// notice shows instead).
class BuscarActualizacionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)
    Q_PROPERTY(bool buscando READ buscando NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool hasMensaje READ hasMensaje NOTIFY changed)
    Q_PROPERTY(QString mensaje READ mensaje NOTIFY changed)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int messageWidth READ messageWidth CONSTANT)
    Q_PROPERTY(int messageSize READ messageSize CONSTANT)

public:
    explicit BuscarActualizacionModel(QObject *parent = nullptr);

    // The application's checker unless a test gives another.
    void setChecker(UpdateChecker *checker) { m_checker = checker; }

    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    bool buscando() const { return m_buscando; }
    bool enabled() const { return !m_buscando; }
    QString buttonText() const;
    bool hasMensaje() const { return !mensaje().isEmpty(); }
    // The outcome of the last check by hand, none while one runs.
    QString mensaje() const;
    static QString mensajeFor(UpdateChecker::Resultado outcome);
    int spacing() const { return 4; }
    int messageWidth() const { return 220; }
    int messageSize() const { return 11; }

    Q_INVOKABLE void buscar();

Q_SIGNALS:
    void changed();

private:
    QPointer<UpdateChecker> m_checker;
    std::optional<UpdateChecker::Resultado> m_outcome;
    bool m_buscando = false;
    int m_languageRevision = 0;
};
