/*
 * Hashes a group by its three fields for the pool's table. The pool checks the block it handed out
 * last before the table, so a run of entries in one group skips the lookup.
 */
#include "model/MediaGroup.h"

size_t qHash(const MediaGroup &group, size_t seed)
{
    return qHashMulti(seed, qHashOptional(group.categoryID), qHashOptional(group.groupTitle), qHashOptional(group.containerExtension));
}

SharedMediaGroup MediaGroupPool::shared(MediaGroup group)
{
    if (*m_last == group)
        return m_last;
    if (group.isEmpty())
        return {};
    auto found = m_blocks.constFind(group);
    if (found == m_blocks.constEnd())
        found = m_blocks.insert(group, SharedMediaGroup(group));
    m_last = *found;
    return m_last;
}
