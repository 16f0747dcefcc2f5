#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Nonogram {

class SkipLevelController;
class SkipLevelSceneArgs;

// The skip-level offer over the level: its store price and the buy button. The level's play
// timer stands still while it is open; a bought skip closes it, a failed one leaves it open.
class UISkipLevelPopup : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* TitleLocaleKey = "PopupSkipLevelTitleLocaleKey";
    static constexpr const char* DescriptionLocaleKey = "PopupSkipLevelDescriptionLocaleKey";
    static constexpr const char* BuyLocaleKey = "PopupSkipLevelBuyLocaleKey";

    // Scene-supplied.
    Engine::Ref<Engine::Button> CloseButton;
    Engine::Ref<Engine::Button> buySkipLevelButton;
    Engine::Ref<Engine::Text> buySkipLevelPrice;

    static void Open(std::shared_ptr<SkipLevelController> skipLevelController, std::function<void()> onClose);

    void OnClickBuySkipLevel();
    void OnSkipLevelBought(bool succeeded);
    const std::shared_ptr<SkipLevelController>& Controller() const { return skipLevelController; }

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<SkipLevelController> skipLevelController;
    std::shared_ptr<SkipLevelSceneArgs> skipLevelSceneArgs;
    Engine::Subscription closeClick_, buyClick_;
};

}  // namespace Quintara::Nonogram
