#pragma once

#include <QQuickItem>
#include <QString>

// Finding items of a loaded scene by their object name, depth first.

// The first item named `name` at or under `root`, shown or not.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The first shown item named `name` at or under `root`; hidden branches still count on the way.
inline QQuickItem *findVisibleItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findVisibleItem(child, name))
            return found;
    }
    return nullptr;
}
