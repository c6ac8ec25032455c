#pragma once

#include "model/StreamStats.h"
#include "model/TechnicalLine.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The audio-only stage's facts line and equaliser, and the statistics rows handed to QML.
class RadioStageRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "AAC · 44.1 kHz · Estéreo · 128 kb/s", each part only when known; "Analizando la emisión…"
    // while nothing is.
    static QString codecLine(const StreamStats &stats);
    Q_INVOKABLE static QString codecLineOf(const QVariant &stats);

    static int barCount(bool compact) { return compact ? 9 : 13; }
    Q_INVOKABLE static int bars(bool compact) { return barCount(compact); }
    Q_INVOKABLE static int barSpacing(bool compact) { return compact ? 3 : 5; }
    Q_INVOKABLE static int barWidth(bool compact) { return compact ? 3 : 5; }
    Q_INVOKABLE static int rowHeight(bool compact) { return compact ? 32 : 54; }
    // Bar `index` at `t` seconds since 1 January 2001: a closed formula of the time while
    // playing, 6 while not.
    Q_INVOKABLE static double barHeight(int index, double t, bool playing, bool compact);

    // The statistics rows as QML reads them: maps of "key" and "value".
    static QVariantList rows(const QList<TechnicalLine> &lines);
    Q_INVOKABLE static QVariantList nerdRows(const QVariant &stats, const QString &engine, bool isLive, double position,
                                             const QString &variant);
};
