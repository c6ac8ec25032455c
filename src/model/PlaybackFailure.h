#pragma once

#include "model/TechnicalLine.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

// A playback failure explained to the user; identified by `id`.
// A value type that QML carries from an engine to the failure view.
struct PlaybackFailure {
    Q_GADGET
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QStringList suggestions MEMBER suggestions)
    Q_PROPERTY(bool canSwitchFormat MEMBER canSwitchFormat)

public:
    QUuid id = QUuid::createUuid();
    QString headline;
    QString summary;
    QStringList suggestions;
    QMap<QString, QString> technical;
    bool canSwitchFormat = false; // the failure view offers to switch the live format

    bool operator==(const PlaybackFailure &) const = default;

    // `technical` ordered by the number each key starts with ("1. …" to "11. …"), then by key.
    QList<TechnicalLine> technicalLines() const;
};

Q_DECLARE_METATYPE(PlaybackFailure)
