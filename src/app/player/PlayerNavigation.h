#pragma once

#include "model/PlaybackNavigation.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The previous and next episode around what a player screen plays, as QML sees it. The page that
// plays episodes owns one and fills it; an empty one (the default) means no episode navigation.
class PlayerNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY changed)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed)
    Q_PROPERTY(QString previousTitle READ previousTitle NOTIFY changed)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed)
    Q_PROPERTY(QString nextPlainTitle READ nextPlainTitle NOTIFY changed)

public:
    explicit PlayerNavigation(QObject *parent = nullptr);

    bool hasPrevious() const { return m_value.canPrevious; }
    bool hasNext() const { return m_value.canNext; }
    QString previousTitle() const { return m_value.previousTitle.value_or(QString()); }
    QString nextTitle() const { return m_value.nextTitle.value_or(QString()); }
    QString nextPlainTitle() const { return m_value.nextPlainTitle.value_or(QString()); }

    // What the stage works with: the same facts, its actions calling previous() and next() here.
    PlaybackNavigation value() const;
    const PlaybackNavigation &raw() const { return m_value; }
    void setValue(PlaybackNavigation value);

    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();

Q_SIGNALS:
    void changed();

private:
    PlaybackNavigation m_value;
};
