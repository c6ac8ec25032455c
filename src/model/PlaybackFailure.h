#pragma once

#include "model/TechnicalLine.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

// A playback failure explained to the user; identified by `id`.
struct PlaybackFailure {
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
