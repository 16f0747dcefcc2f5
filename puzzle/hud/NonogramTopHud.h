#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/screen/NonogramTopHudGraphics.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Nonogram {

class NonogramGraphics;
class UIHealthCounter;

// The level's top bar: the level title and size, the play timer, the life icons, the pause
// button (which opens the pause popup), the help button (the campaign's paged tutorial) and,
// shown only while a scripted tutorial runs, the skip-tutorial button.
class NonogramTopHud : public Engine::Behaviour, public NonogramTopHudGraphics {
public:
    static constexpr const char* HowToPlayClickedEvent = "how_to_play_button_clicked";
    static constexpr const char* LevelLocaleKey = "NonogramHudLevelLocaleKey";

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> timerContent;
    Engine::Ref<Engine::Text> timer;
    Engine::Ref<Engine::GameObject> timerContentAlt;
    Engine::Ref<Engine::Text> timerAlt;
    Engine::Ref<Engine::Button> pauseButton;
    Engine::Ref<Engine::Button> pagedTutorialButton;
    Engine::Ref<UIHealthCounter> healthCounter;
    Engine::Ref<Engine::Text> packNameText;
    Engine::Ref<Engine::Text> levelIndexText;
    Engine::Ref<Engine::Button> skipTutorialButton;
    Engine::Ref<Engine::GameObject> currencyCounter;

    // NonogramTopHudGraphics
    void Init(INonogramScreen& graphics, std::shared_ptr<Campaign::ICampaignProgression> campaign,
              std::shared_ptr<Campaign::PackageResourcesProvider> package) override;
    void OpenPauseScene() override;
    void SetPauseButtonInteractable(bool interactable) override;

    void SetupHealthCounter();
    void SetupLevelTitle(const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                         const std::shared_ptr<Campaign::PackageResourcesProvider>& package);
    void ShowPagedTutorial();
    void PauseTimer();
    void ResumeTimer();
    void SetTimerVisible(bool visible);
    void SetPauseButtonVisible(bool visible);
    void SetHelpButtonVisible(bool visible);
    void SetSkipButtonVisible(bool visible);
    void SetCurrencyCounterVisible(bool visible);
    // The skip-tutorial button runs every registered action, in order, when pressed. The handle
    // names the registration (0 for an empty action).
    int RegisterSkipButtonAction(std::function<void()> action);
    // Removes every action of the skip-tutorial button.
    void DeregisterSkipButtonAction();
    // Removes the action of that handle only.
    void DeregisterSkipButtonAction(int handle);

protected:
    void OnDestroy() override;

private:
    Engine::Routine TimerRoutine();
    void WriteTimer();
    bool LivesShown() const;
    NonogramGraphics* Screen() const;

    INonogramScreen* screen_ = nullptr;
    Engine::Ref<Engine::Behaviour> screenObject_;
    std::shared_ptr<Campaign::PackageResourcesProvider> package_;
    Engine::Subscription pauseClicked_;
    Engine::Subscription helpClicked_;
    Engine::Subscription levelReloaded_;
    Engine::Subscription skipClicked_;
    std::vector<std::pair<int, std::function<void()>>> skipActions_;
    int nextSkipAction_ = 1;
};

}  // namespace Quintara::Nonogram
