#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quintara::Accounts {

// The default conflict view's confirmation: "restore this save?" with one button that restores and
// then closes the view.
class DefaultCloudSaveConfirmConflictPopup : public Engine::Behaviour {
public:
    // Scene-supplied: the description's format text ({0}: the save's name), the button and the label.
    std::string ConfirmDescription = "{0}";
    Engine::Ref<Engine::Button> ConfirmButton;
    Engine::Ref<Engine::Text> ConfirmDescriptionText;

    // Shows the popup for one save: the label reads the description with the save's name, and the
    // button's only listeners are the restore action, then the close action.
    void Show(std::function<void()> restoreAction, std::function<void()> closeAction, const std::string& saveName);
    void Hide();
};

}  // namespace Quintara::Accounts
