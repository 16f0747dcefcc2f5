/*
 * Switches between the choice popup and the confirmation popup, handing the latter two actions to
 * run. SelectLocal and SelectRemote differ only in the flag given to Confirm, which picks both the
 * solver call and the name shown. The solver is not answered until the button is pressed, so Back
 * can still return to the choice.
 */
#include "accounts/cloudsave/DefaultCloudSaveConflictView.h"

#include "accounts/cloudsave/CloudSaveConflictManualSolver.h"
#include "accounts/cloudsave/DefaultCloudSaveConfirmConflictPopup.h"
#include "accounts/cloudsave/DefaultCloudSaveResolveConflictPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Quintara::Accounts {

void DefaultCloudSaveConflictView::Show() {
    gameObject()->SetActive(true);
    if (ConfirmPopup) ConfirmPopup->Hide();
    if (ConflictPopup) ConflictPopup->Show();
}

void DefaultCloudSaveConflictView::SelectLocal() { Confirm(true); }
void DefaultCloudSaveConflictView::SelectRemote() { Confirm(false); }

void DefaultCloudSaveConflictView::Confirm(bool local) {
    if (ConflictPopup) ConflictPopup->Hide();
    if (!ConfirmPopup) return;
    // Weak handles: the solver or the view may be gone by the time the button is pressed.
    Engine::Ref<CloudSaveConflictManualSolver> solver = Solver;
    Engine::Ref<DefaultCloudSaveConflictView> self(this);
    auto restore = [solver, local] {
        if (!solver) return;
        if (local)
            solver->SelectLocal();
        else
            solver->SelectRemote();
    };
    auto close = [self] {
        if (self) self->Close();
    };
    // Restore goes before close, so the solver has its answer before the view's object is
    // destroyed.
    ConfirmPopup->Show(restore, close, local ? LocalSaveName : RemoteSaveName);
}

void DefaultCloudSaveConflictView::Back() {
    if (ConfirmPopup) ConfirmPopup->Hide();
    if (ConflictPopup) ConflictPopup->Show();
}

void DefaultCloudSaveConflictView::Close() { Engine::Destroy(gameObject()); }

}  // namespace Quintara::Accounts
