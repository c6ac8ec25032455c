#pragma once

#include <QObject>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

// How long the pointer rests before a tooltip shows: the registered "NSInitialToolTipDelay"
// (250 ms). QML: `ToolTip.delay: ToolTips.delay`.
class ToolTips : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int delay READ delay CONSTANT)

public:
    static constexpr int defaultDelay = 250;

    using QObject::QObject;

    static int delay()
    {
        bool ok = false;
        const int value = QSettings().value(QStringLiteral("NSInitialToolTipDelay"), defaultDelay).toInt(&ok);
        return ok && value >= 0 ? value : defaultDelay;
    }
};
