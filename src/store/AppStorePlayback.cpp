#include "store/AppStore.h"

void AppStore::closeAllSlots()
{
    const QList<std::optional<PlaybackRequest>> empty(slotCount);
    assign(m_slots, empty, &AppStore::slotsChanged);
}
