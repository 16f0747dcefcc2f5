#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "persistence/dao/CampaignType.h"

namespace Quintara::Campaign {
class ICampaignProgression;
}

namespace Quintara::MenuBar {

// A backing of the button: its sprite and the tint it is drawn in.
struct ButtonBackground {
    std::shared_ptr<Engine::Sprite> sprite;
    Engine::Color color = Engine::Color::white();
};

// One campaign button of the menu bar. A click opens the campaign's own scene unless the button is
// already selected; the mark itself moves when the bar sees the next scene become active.
class UIMainMenuButton : public Engine::Behaviour {
public:
    // Raised with the button when it is used; the bar listens.
    Engine::UiEvent<UIMainMenuButton*> OnClick;

    Campaign::CampaignType campaign = Campaign::CampaignType::Classic;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::GameObject> selectedGroup;
    Engine::Ref<Engine::Image> selectedIcon;
    Engine::Ref<Engine::Text> selectedText;
    Engine::Ref<Engine::GameObject> unSelectedGroup;
    Engine::Ref<Engine::Image> unSelectedIcon;
    Engine::Ref<Engine::GameObject> cta;
    Engine::Ref<Engine::GameObject> timerBox;
    Engine::Ref<Engine::Text> timerText;
    Engine::Ref<Engine::GameObject> lockedGroup;
    ButtonBackground enableBG;
    ButtonBackground disabledBG;
    Engine::Ref<Engine::Image> buttonBG;
    Engine::Ref<Engine::Text> starLockAmount;
    // The locked look's own tap: a locked button says what opens it, in a toast whose sentence
    // takes the stars needed (starLockAmount's text) as its value.
    Engine::Ref<Engine::Button> lockedButton;
    std::string lockedReasonLocaleKey;

    bool IsSelected() const { return isSelected; }
    void SetIsSelected(bool value);
    // The locked look: the lock group and the disabled backing; the control stops answering.
    void IsLocked(bool should);
    void InvokeOnClickEvent(UIMainMenuButton* obj);
    void OnLockedClick();

    virtual void OnMenuButtonClick();
    virtual void UpdateUI() {}

    // The registered campaign of a type, as the rest of the game talks to it; null when the game
    // registers none (or the type has no campaign scene).
    static std::shared_ptr<Campaign::ICampaignProgression> FindCampaign(Campaign::CampaignType type);

protected:
    // Wires the control's click to OnMenuButtonClick.
    void Start() override;

private:
    bool isSelected = false;
    Engine::Subscription click_, lockedClick_;
};

}  // namespace Quintara::MenuBar
