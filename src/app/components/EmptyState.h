#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the centred "nothing here yet" message, for EmptyStateView.
class EmptyState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The call-to-action button shows only when it has both a title and something to do.
    Q_INVOKABLE static bool showsButton(const QString &actionTitle, bool hasAction);
};
