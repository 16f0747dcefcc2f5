#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quintara::Accounts {

class CloudSaveConflictManualSolver;
class DefaultCloudSaveConfirmConflictPopup;
class DefaultCloudSaveResolveConflictPopup;

// The framework's default view of a cloud-save conflict, over the manual solver: the resolve popup
// offers both saves, choosing one asks for a confirmation that answers the solver and closes the
// view, and Back returns from the confirmation to the choice.
class DefaultCloudSaveConflictView : public Engine::Behaviour {
public:
    static constexpr const char* LocalSaveName = "Current";
    static constexpr const char* RemoteSaveName = "Online";

    // Scene-supplied.
    Engine::Ref<CloudSaveConflictManualSolver> Solver;
    Engine::Ref<DefaultCloudSaveResolveConflictPopup> ConflictPopup;
    Engine::Ref<DefaultCloudSaveConfirmConflictPopup> ConfirmPopup;

    void Show();
    void SelectLocal();
    void SelectRemote();
    void Back();
    // Destroys the view's object.
    void Close();

private:
    void Confirm(bool local);
};

}  // namespace Quintara::Accounts
