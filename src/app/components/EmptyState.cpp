/*
 * Decides whether the empty-state view shows its action button.
 */
#include "EmptyState.h"

bool EmptyState::showsButton(const QString &actionTitle, bool hasAction)
{
    return hasAction && !actionTitle.isEmpty();
}
