/*
 * A QML value type holding what a host passes to its stage. Its three action fields hold script
 * values that default to null. They are exposed through getters and setters rather than MEMBER.
 * operator== compares every field, so an assignment of an equal configuration can be recognised as
 * unchanged.
 */
#pragma once

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a host tells its stage: how it looks (header, compact), whether it has focus, sound,
// and three optional actions; an absent action is null.
struct StageConfig
{
    Q_GADGET
    QML_VALUE_TYPE(stageConfig)
    Q_PROPERTY(bool showsHeader MEMBER showsHeader)
    Q_PROPERTY(bool compact MEMBER compact)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(bool isMuted MEMBER isMuted)
    Q_PROPERTY(QJSValue onActivate READ getOnActivate WRITE setOnActivate)
    Q_PROPERTY(QJSValue onClose READ getOnClose WRITE setOnClose)
    Q_PROPERTY(QJSValue onSwitchFormat READ getOnSwitchFormat WRITE setOnSwitchFormat)
    Q_PROPERTY(bool stageButtons MEMBER stageButtons)

public:
    // By default a stage shows its header, is full size, active and unmuted.
    bool showsHeader = true;
    bool compact = false;
    bool isActive = true;
    bool isMuted = false;
    // The explicit null default lets QML test an absent action against null.
    QJSValue onActivate { QJSValue::NullValue };
    QJSValue onClose { QJSValue::NullValue };
    QJSValue onSwitchFormat { QJSValue::NullValue };
    // Stage buttons are on unless a host turns them off.
    bool stageButtons = true;

    QJSValue getOnActivate() const { return onActivate; }
    void setOnActivate(const QJSValue &action) { onActivate = action; }
    QJSValue getOnClose() const { return onClose; }
    void setOnClose(const QJSValue &action) { onClose = action; }
    QJSValue getOnSwitchFormat() const { return onSwitchFormat; }
    void setOnSwitchFormat(const QJSValue &action) { onSwitchFormat = action; }

    bool operator==(const StageConfig &other) const
    {
        // The actions use strictlyEquals, so the same function, or null on both sides, counts as
        // equal, while two distinct functions never do.
        return showsHeader == other.showsHeader && compact == other.compact && isActive == other.isActive
            && isMuted == other.isMuted && onActivate.strictlyEquals(other.onActivate) && onClose.strictlyEquals(other.onClose)
            && onSwitchFormat.strictlyEquals(other.onSwitchFormat) && stageButtons == other.stageButtons;
    }
};
