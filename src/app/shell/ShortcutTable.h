#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One line of the keyboard shortcuts sheet: the key caps in display order and what they do.
struct ShortcutRow
{
    QStringList keys;
    QString detail;

    bool operator==(const ShortcutRow &) const = default;
};

// A titled block of the shortcuts sheet.
struct ShortcutGroup
{
    QString title;
    QList<ShortcutRow> rows;

    bool operator==(const ShortcutGroup &) const = default;
};

namespace ShortcutTable {

// The shortcuts the sheet documents, in display order, in the language in force. Key caps name
// the Linux keys: Ctrl stands for the command key and full screen is F11.
QList<ShortcutGroup> groups();

// A group's heading as the sheet shows it: its title in upper case.
QString heading(const ShortcutGroup &group);

} // namespace ShortcutTable
