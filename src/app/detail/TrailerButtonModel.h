/*
 * Holds the title and language revision that QML sets. Both setters emit the single changed
 * signal, which also notifies toolTip and accessibleName. A title or language change therefore
 * makes QML fetch the texts again, and TrailerPage rebuilds them through L(). Equal values emit
 * nothing.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of the "Ver tráiler" button for a title.
class TrailerButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
public:
    explicit TrailerButtonModel(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QString title() const { return m_title; }
    void setTitle(const QString &title)
    {
        if (m_title == title)
            return;
        m_title = title;
        Q_EMIT changed();
    }
    int languageRevision() const { return m_languageRevision; }
    // Changing the revision only emits changed, so the texts are read again in the current
    // language.
    void setLanguageRevision(int revision)
    {
        if (m_languageRevision == revision)
            return;
        m_languageRevision = revision;
        Q_EMIT changed();
    }
    QString toolTip() const;
    QString accessibleName() const;

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    int m_languageRevision = 0;
};
