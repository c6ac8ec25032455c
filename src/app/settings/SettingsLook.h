#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rules of the settings kit's controls: a pressed button's lighter fill, a disabled control's
// faded look, a destructive button's outline, and which entry of a picker is the chosen one.
class SettingsLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The fill of a row's button: 60 % while pressed, else opaque. No hover effect.
    Q_INVOKABLE static double fillOpacity(bool pressed) { return pressed ? 0.6 : 1.0; }
    // A disabled control is drawn at 50 % and takes no clicks.
    Q_INVOKABLE static double opacity(bool enabled) { return enabled ? 1.0 : 0.5; }
    // The red outline of a destructive button.
    Q_INVOKABLE static double destructiveStrokeOpacity() { return 0.45; }
    // The options of a picker whose entries are chosen by position: 0 to count - 1.
    Q_INVOKABLE static QVariantList indices(int count)
    {
        QVariantList list;
        for (int i = 0; i < count; ++i)
            list.append(i);
        return list;
    }
    // The index of `selection` among `options`, or -1: a selection outside the options marks no entry.
    Q_INVOKABLE static int chosenIndex(const QVariantList &options, const QVariant &selection)
    {
        for (qsizetype i = 0; i < options.size(); ++i) {
            if (options.at(i) == selection)
                return int(i);
        }
        return -1;
    }
};

// The program's version and build number, for the "Acerca de" row and the update check.
class AppVersionInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString number READ number CONSTANT)
    Q_PROPERTY(QString build READ build CONSTANT)

public:
    using QObject::QObject;
    static QString number();
    static QString build();
};
