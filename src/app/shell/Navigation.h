#pragma once

#include "model/AppSection.h"
#include "store/AppStore.h"

// The one rule every section change of the top bar (and of the main window's side bar) follows:
// with parental control active and the system sections locked, the playlists and the settings
// are reached only through the PIN prompt.
namespace Navigation {

// The system sections (playlists, settings) are behind the parental PIN.
bool systemLocked(const AppStore &store);
// Whether `section` is one that the lock keeps behind the PIN.
bool lockable(AppSection section);
// The sections whose list the top bar's search narrows (live to seen movies).
bool searchable(AppSection section);
// The prompt that opens the system sections: on the right PIN the store is unlocked, its visible
// list worked out again, and then `section` is shown.
AppStore::PINRequest unlockRequest(AppStore &store, AppSection section);
// Shows `section`, or asks for the PIN first when the section is locked.
void go(AppStore &store, AppSection section);

} // namespace Navigation
