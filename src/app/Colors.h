#pragma once

#include <QColor>
#include <QDBusVariant>
#include <QQmlEngine>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One set of the program's colours for QML, resolved for the appearance in force, or always in
// the dark appearance for views drawn dark whatever the settings (the title header, the stage).
class ColorSet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Colours come from the Colors singleton.")
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor field READ field NOTIFY changed)
    Q_PROPERTY(QColor cyan READ cyan NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor cardHover READ cardHover NOTIFY changed)
    Q_PROPERTY(QColor liveBadge READ liveBadge NOTIFY changed)
    Q_PROPERTY(QColor backgroundTop READ backgroundTop NOTIFY changed)
    Q_PROPERTY(QColor backgroundBottom READ backgroundBottom NOTIFY changed)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY changed)
    Q_PROPERTY(QColor stage READ stage NOTIFY changed)
    // The system's text colours for this appearance.
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)

public:
    // Follows the appearance in force when `forced` is empty.
    explicit ColorSet(std::optional<bool> forcedDark = std::nullopt, QObject *parent = nullptr);

    QColor accent() const;
    QColor border() const;
    QColor field() const;
    QColor cyan() const;
    QColor card() const;
    QColor cardHover() const;
    QColor liveBadge() const;
    QColor backgroundTop() const;
    QColor backgroundBottom() const;
    QColor sidebar() const;
    QColor stage() const;
    QColor primary() const;
    QColor secondary() const;
    QColor tertiary() const;
    QColor separator() const;
    QColor windowBackground() const;
    QColor red() const;
    bool isDark() const;

Q_SIGNALS:
    void changed();

private:
    template <typename Read> QColor read(Read read) const;
    std::optional<bool> m_forcedDark;
};

// The program's colours for QML ("Palette" is taken by QtQuick). Announces a change when the
// appearance or dark-palette setting changes, and when the desktop's colour scheme changes.
class Colors : public ColorSet
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ColorSet *dark READ dark CONSTANT)

public:
    static Colors *create(QQmlEngine *, QJSEngine *);
    static Colors &shared();

    ColorSet *dark() { return &m_dark; }

    // The appearance or palette changed: every binding reads its colour again.
    void announceChange();

public Q_SLOTS:
    // The settings portal's announcement of a changed desktop setting.
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    // One instance for the whole program: QML's comes from create().
    explicit Colors(QObject *parent);
    ColorSet m_dark;
};
