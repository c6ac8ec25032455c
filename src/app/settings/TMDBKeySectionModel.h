#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class TMDBService;

// The settings section of the user's TMDB key: a field for a new key (a stored key is never shown
// again), trying and saving it, removing it, the way to TMDB's key page and one outcome line.
class TMDBKeySectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // What the user typed or pasted; cleared once the key is saved.
    Q_PROPERTY(QString keyText READ keyText WRITE setKeyText NOTIFY keyTextChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY busyChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY connectedChanged)
    // The last attempt's outcome in the language in force; empty: none.
    Q_PROPERTY(QString outcome READ outcome NOTIFY outcomeChanged)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY outcomeChanged)
    Q_PROPERTY(bool outcomeIsSuccess READ outcomeIsSuccess NOTIFY outcomeChanged)
public:
    // TMDB's page where an account makes its API key.
    static constexpr const char *keyPage = "https://www.themoviedb.org/settings/api";

    // Tests hand their own service; by default the shared one.
    static void setServiceForTesting(TMDBService *service);

    explicit TMDBKeySectionModel(QObject *parent = nullptr);

    QString keyText() const { return m_keyText; }
    void setKeyText(const QString &text);
    bool connected() const;
    bool busy() const { return m_busy; }
    bool canSave() const { return !m_busy; }
    bool canRemove() const { return connected() && !m_busy; }
    QString outcome() const;
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);
    bool outcomeIsSuccess() const { return m_success; }

    Q_INVOKABLE void save();
    Q_INVOKABLE void remove();
    Q_INVOKABLE void openKeyPage();

Q_SIGNALS:
    void keyTextChanged();
    void connectedChanged();
    void busyChanged();
    void outcomeChanged();

private:
    TMDBService &service() const;
    void setBusy(bool busy);
    void setOutcome(const QString &outcome, bool success);

    QString m_keyText;
    bool m_busy = false;
    // Kept as its Spanish text, so that it follows a change of language.
    QString m_outcome;
    int m_languageRevision = 0;
    bool m_success = false;
};
