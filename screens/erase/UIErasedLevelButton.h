#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/erase/EventType.h"

namespace Quintara::Campaign {
class IErasedLevelCampaignProgression;
}
namespace Quintara::Economy::Ads {
class IRewardedAdController;
}
namespace Quintara::Economy::Vip {
class IVipService;
}

namespace Quintara::Erase {

// The erase-mode event on the event map: open or locked (greyed, with the stars it needs), the
// score against its target, the count-down to the week's reset and one action button: play,
// play after an ad, ad not ready, or claim the reward. The view references are set by the scene.
class UIErasedLevelButton : public Engine::Behaviour {
public:
    // The player-preferences counter of the play presses.
    static inline const std::string ERASE_MODE_BUTTON_CLICKED = "EraseModeButtonClicked";
    static inline const std::string IS_FIRST_TIME_ON_ERASE_MODE = "isFirstTimeOnEraseMode";

    EventType type = EventType::ErasedMinigame;
    Engine::Ref<Engine::Button> eventPlayButton;
    Engine::Ref<Engine::Button> eventDisableButton;
    Engine::Ref<Engine::Button> eventAdsButton;
    Engine::Ref<Engine::Button> reclaimReward;
    Engine::Ref<Engine::Button> HelpButton;
    Engine::Ref<Engine::GameObject> scoreHolder;
    Engine::Ref<Engine::Text> currentScore;
    Engine::Ref<Engine::GameObject> startBlock;
    Engine::Ref<Engine::Text> starsToUnlockText;
    Engine::Ref<Engine::GameObject> timerHolder;
    Engine::Ref<Engine::Text> timerText;
    std::string TimerFormat = "{0}d {1:00}:{2:00}:{3:00}";
    std::shared_ptr<const Engine::Material> GrayscaleMaterial = Engine::Material::Grayscale();
    std::vector<Engine::Ref<Engine::Image>> grayableImages;
    Engine::Ref<Engine::GameObject> QAgroup;
    Engine::Ref<Engine::Toggle> QADesableAdToggle;
    Engine::Ref<Engine::Button> QACompleButtons;
    Engine::Ref<Engine::Button> QAZeroPointsButton;
    bool isEventLocked = true;

    virtual void SetService();
    void UpdateUI();
    void UpdateScore();
    void SetPlayButton(bool active);
    void LoadHardLevel();
    void TryLoadAd();
    void ShowAdNotReady();
    void OnReclaimReward();
    void RestEvent();
    void OpenTutorial();
    void OnClickHelp();
    void SetupVideoAd();
    void OpenVideoAdFailPopup() {}
    // Developer controls; nothing in the game calls them.
    void SetQA();
    void QA(bool active, bool completeEvent);
    void QACompleCurrentScore(bool complete);

    const std::shared_ptr<Campaign::IErasedLevelCampaignProgression>& EventCampaignProgression() const {
        return eventCampaignProgression;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Engine::Routine UpdateTimer();
    bool isFirstTime() const;
    int clicks() const;
    bool PlaysWithoutAd() const;
    int Score() const;
    int Target() const;

    Engine::RoutineHandle timerRoutine;
    std::shared_ptr<Campaign::IErasedLevelCampaignProgression> eventCampaignProgression;
    std::shared_ptr<Economy::Vip::IVipService> vipService;
    std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController;
    std::string score;
    std::vector<Engine::Subscription> clickListeners_;
    std::vector<Engine::Subscription> qaListeners_;
    std::vector<Engine::Subscription> adListeners_;
};

}  // namespace Quintara::Erase
