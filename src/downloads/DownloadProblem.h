#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// An explained failure of a download: a short title, one sentence, what the user can do, and
// technical lines ("Servidor: host:port").
struct DownloadProblem
{
    QString title;
    QString message;
    std::optional<QString> hint;
    QStringList details;

    bool operator==(const DownloadProblem &) const = default;

    // The message, and the hint after a space when there is one.
    QString fullText() const;
};

// What the failure banner shows. Every failure makes a new one, so a second failure of the same
// download is a new alert.
struct DownloadAlert
{
    Q_GADGET
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString recordID MEMBER recordID)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString message MEMBER message)
public:
    QUuid id;
    QString recordID;
    QString name;
    QString title;
    QString message;

    bool operator==(const DownloadAlert &) const = default;
    QString idText() const { return id.toString(QUuid::WithoutBraces); }
};

Q_DECLARE_METATYPE(DownloadAlert)
