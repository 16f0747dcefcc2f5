#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/popups/PurchaseFeedbackMessageEnum.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quintara::Popups {

class PopupPurchaseSuccessSceneArguments;

// The thanks after a successful purchase: a header tinted for what was bought, its message, and
// one button that closes it; the opener's OnClose runs when it has closed.
class PopupPurchaseSuccessGraphics : public PopupBaseGraphics {
public:
    Engine::Ref<Engine::Image> HeaderImage;
    Engine::Ref<Engine::Text> messageText;
    std::shared_ptr<PopupPurchaseSuccessSceneArguments> sceneArguments;

    static void OpenPopup(PurchaseFeedbackMessageEnum feedbackType, std::function<void()> onClose);
    static void OpenPopup(std::shared_ptr<PopupPurchaseSuccessSceneArguments> args);
    using PopupBaseGraphics::OpenPopup;

protected:
    void OnAwake() override;
};

}  // namespace Quintara::Popups
