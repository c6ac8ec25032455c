#pragma once

#include "model/MediaItem.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a home poster or channel card shows of its catalogue entry: its name, its picture, the
// placeholder text and symbol, and its year.
class HomeCardItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A MediaItem; undefined for none.
    Q_PROPERTY(QVariant item READ itemValue WRITE setItemValue NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QUrl logo READ logo NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QString posterSymbol READ posterSymbol NOTIFY changed)
    Q_PROPERTY(QString year READ year NOTIFY changed)

public:
    using QObject::QObject;

    std::optional<MediaItem> item() const { return m_item; }
    void setItem(const std::optional<MediaItem> &item);
    QVariant itemValue() const;
    void setItemValue(const QVariant &value);

    QString name() const;
    QUrl logo() const;
    QString initials() const;
    QString posterSymbol() const;
    QString year() const;

Q_SIGNALS:
    void changed();

private:
    std::optional<MediaItem> m_item;
};
