#include "store/AppStore.h"

void AppStore::rebuildLibraries()
{
    // The library lists and home rows are made from the selected playlist's catalogue and the
    // user's library; they stay empty until those rules are in place.
}
