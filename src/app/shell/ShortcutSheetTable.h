#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The shortcut groups as the shortcuts sheet shows them: a list of maps, each with a `heading`
// (the group title in upper case) and its `rows` (maps of `keys` and `detail`). Built in the
// language in force; `reload` builds it again, as the sheet does each time it opens.
class ShortcutSheetTable : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)

public:
    explicit ShortcutSheetTable(QObject *parent = nullptr);

    QVariantList groups() const { return m_groups; }

    Q_INVOKABLE void reload();

Q_SIGNALS:
    void groupsChanged();

private:
    QVariantList m_groups;
};
