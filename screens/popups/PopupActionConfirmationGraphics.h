#pragma once
#include <functional>
#include <vector>

#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Popups {

// A yes/no popup: confirming runs the action of its GenericConfirmationSceneArguments (kept by the
// scene loader under its own bundle and scene names) and closes; any other close skips the action.
class PopupActionConfirmationGraphics : public PopupBaseGraphics {
public:
    std::vector<std::function<void()>> confirmAction;

    // Bound to the confirm control.
    void ExecuteConfirmAction();

protected:
    void OnAwake() override;
};

}  // namespace Quintara::Popups
