/*
 * Turns ShortcutTable's groups into the list of maps the QML sheet reads. The list is built once
 * at construction and again on each reload, which re-runs the localized texts and always emits
 * groupsChanged.
 */
#include "ShortcutSheetTable.h"

#include "ShortcutTable.h"

#include <QVariantMap>

namespace {

QVariantList build()
{
    QVariantList groups;
    for (const ShortcutGroup &group : ShortcutTable::groups()) {
        QVariantList rows;
        for (const ShortcutRow &row : group.rows)
            rows.append(QVariantMap { { QStringLiteral("keys"), row.keys }, { QStringLiteral("detail"), row.detail } });
        // Each group map carries the upper-cased heading and its rows.
        groups.append(QVariantMap { { QStringLiteral("heading"), ShortcutTable::heading(group) }, { QStringLiteral("rows"), rows } });
    }
    return groups;
}

} // namespace

ShortcutSheetTable::ShortcutSheetTable(QObject *parent)
    : QObject(parent)
    , m_groups(build())
{ }

void ShortcutSheetTable::reload()
{
    m_groups = build();
    Q_EMIT groupsChanged();
}
