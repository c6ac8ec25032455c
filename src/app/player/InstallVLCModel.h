#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The panel shown instead of a player when a stream needs the VLC engine and libVLC cannot start
// on this computer: the container it names, its texts, its steps and the install command.
class InstallVLCModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)

    Q_PROPERTY(QString container READ container NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool showsSteps READ showsSteps NOTIFY changed)
    Q_PROPERTY(QString stepsTitle READ stepsTitle NOTIFY changed)
    // Maps {number, text}; the command line follows step 2.
    Q_PROPERTY(QVariantList stepsBeforeCommand READ stepsBeforeCommand NOTIFY changed)
    Q_PROPERTY(QVariantList stepsAfterCommand READ stepsAfterCommand NOTIFY changed)
    Q_PROPERTY(QString command READ command CONSTANT)
    Q_PROPERTY(QString copyButtonText READ copyButtonText NOTIFY changed)
    Q_PROPERTY(QString copyButtonHelp READ copyButtonHelp NOTIFY changed)
    Q_PROPERTY(double blockSpacing READ blockSpacing NOTIFY changed)
    Q_PROPERTY(double padding READ padding NOTIFY changed)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY changed)
    Q_PROPERTY(double titleSize READ titleSize NOTIFY changed)
    Q_PROPERTY(double explanationSize READ explanationSize NOTIFY changed)

public:
    using QObject::QObject;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    // ".mkv" for an address ending in .MKV; "este formato" (through L) without an extension.
    static QString containerOf(const QUrl &url);
    QString container() const { return containerOf(m_url); }
    QString title() const;
    QString explanation() const;
    bool showsSteps() const { return !m_compact; }
    QString stepsTitle() const;
    QVariantList stepsBeforeCommand() const;
    QVariantList stepsAfterCommand() const;
    static QString command();
    QString copyButtonText() const;
    QString copyButtonHelp() const;
    double blockSpacing() const { return m_compact ? 9 : 16; }
    double padding() const { return m_compact ? 14 : 30; }
    double iconSize() const { return m_compact ? 22 : 34; }
    double titleSize() const { return m_compact ? 13 : 17; }
    double explanationSize() const { return m_compact ? 11 : 12; }

    // The panel stands in for a player only when libVLC cannot start on this computer.
    Q_INVOKABLE static bool isNeeded();
    // Replaces the clipboard's text with the install command.
    Q_INVOKABLE static void copyCommand();

Q_SIGNALS:
    void changed();

private:
    QUrl m_url;
    bool m_compact = false;
    int m_languageRevision = 0;
};
