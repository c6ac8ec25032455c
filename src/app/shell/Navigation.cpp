/*
 * Gates section changes behind the parental PIN. `go` shows a section directly unless it is
 * lockable and the system is locked. In that case it posts an unlock request instead, whose
 * success callback unlocks the store, recomputes its visible list and only then shows the section.
 */
#include "app/shell/Navigation.h"

#include "foundation/Localized.h"

#include <QPointer>

namespace Navigation {

bool systemLocked(const AppStore &store)
{
    return store.parentalActive() && store.settings().parental.lockSystem;
}

bool lockable(AppSection section)
{
    return section == AppSection::playlists || section == AppSection::settings;
}

bool searchable(AppSection section)
{
    // Compares by AppSection's declaration order, so any section declared from live through
    // seenMovies counts as searchable.
    return section >= AppSection::live && section <= AppSection::seenMovies;
}

AppStore::PINRequest unlockRequest(AppStore &store, AppSection section)
{
    AppStore::PINRequest request;
    request.purpose = AppStore::PINRequest::Purpose::unlock;
    request.title = L("Sistema está protegido");
    request.message = L("Teclea el PIN para abrir tus listas y los ajustes.");
    // The prompt may outlive the store in a test; then the answer goes nowhere.
    request.onSuccess = [target = QPointer<AppStore>(&store), section] {
        if (!target)
            return;
        target->setParentalUnlocked(true);
        target->recomputeVisible();
        target->setSection(section);
    };
    return request;
}

void go(AppStore &store, AppSection section)
{
    if (lockable(section) && systemLocked(store)) {
        store.setPinRequest(unlockRequest(store, section));
        return;
    }
    store.setSection(section);
}

} // namespace Navigation
