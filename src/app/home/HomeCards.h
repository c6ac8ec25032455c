#pragma once

#include "model/MediaKind.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the home screen's rows and cards that depend only on their inputs.
// QML: `HomeCards.wideImageHeight(card.width)`.
class HomeCards : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Height of a wide card's 16:9 image: width × 9 ÷ 16, rounded half away from zero.
    Q_INVOKABLE static int wideImageHeight(double width);
    // A wide card's progress bar shows above 0.01.
    Q_INVOKABLE static bool showsProgress(double progress);
    // Width of the bar's fill: the fraction of `width`, at most all of it; 0 when no bar shows.
    Q_INVOKABLE static double progressFill(double width, double progress);
    // A badge shows only with its text; its symbol only with the badge.
    Q_INVOKABLE static bool showsBadge(const QString &badge);
    Q_INVOKABLE static bool showsBadgeSymbol(const QString &badge, const QString &symbol);
    // A row's action link needs both its title and its action.
    Q_INVOKABLE static bool showsLink(const QString &actionTitle, bool hasAction);
    // The placeholder text of a card's missing picture; never empty.
    Q_INVOKABLE static QString initials(const QString &title);
    // The symbol a poster shows for its kind when it has neither picture nor text.
    static QString posterSymbol(MediaKind kind);
};
