#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "screens/popups/FailedActionType.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Text;
}

namespace Quintara::Popups {

class FailedActionSceneArguments;

// The notice shown after a failed purchase, restore, rewarded ad or cloud sync. Its button and the
// back key close it through the base; the opener's onClose runs when it has closed.
class FailedActionGraphics : public PopupBaseGraphics {
public:
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> messageText;
    Engine::Ref<Engine::Text> buttonText;
    std::shared_ptr<FailedActionSceneArguments> sceneArguments;

    // Loads the notice additively with arguments of the failure and the close action.
    static void OpenPopup(FailedActionType failedActionType, std::function<void()> onClose);
    using PopupBaseGraphics::OpenPopup;

protected:
    void OnAwake() override;
    void Start() override;
};

}  // namespace Quintara::Popups
