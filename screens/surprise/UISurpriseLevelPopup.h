#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/KVBackKeyManager.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace Quintara::Campaign {
class ISurpriseCampaignProgression;
}
namespace Quintara::Economy::Vip {
class IVipService;
}
namespace Quintara::Economy::Ads {
class IRewardedAdController;
}

namespace Quintara::Surprise {

// The surprise level's screen: the season's score and best score, the time left in the season,
// the play button that opens a random level (behind a rewarded ad for a player who is neither VIP
// nor free of ads), the how-to popup on the first visit, and the end of a season: its reward is
// paid, the season closes and its result shows.
class UISurpriseLevelPopup : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> SurpriseHardButton;
    Engine::Ref<Engine::Button> SurpriseHardDisabledButton;
    Engine::Ref<Engine::Button> HelpButton;
    Engine::Ref<Engine::Image> AdIcon;
    Engine::Ref<Engine::Text> CurrentScore;
    Engine::Ref<Engine::Text> BestScore;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> DescLocalize;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> TimerLocalize;
    std::string FirstSeasonDescLocaleKey;
    std::string DefaultDescLocaleKey;
    std::string TimerFormat = "{0}d {1:00}:{2:00}:{3:00}";

    void UpdateUI();
    // Pays and closes an ended season and shows its result; starts the first season.
    void CheckEndOfSeasonFlow();
    void TryLoadAd();
    void LoadHardLevel();
    void ShowAdNotReady();
    void OnClickHelp();
    // The back key's way out: the classic map, the screen the bar and the map's button lead here from.
    void GoBack();
    void SetupVideoAd();
    void OpenVideoAdFailPopup() {}
    void ReloadVideoAdButton() { UpdateUI(); }
    // Developer actions: end the season a second ago, or leave it a day.
    void Editor_EndSeasonSoon();
    void Editor_ChangeSeasonTo24Hours();

    // The countdown's text of a time left in TimerFormat (days, hours, minutes, seconds).
    static std::string FormatTimeLeft(const std::string& format, long long seconds);
    bool CountdownRuns() const { return timerRoutine.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Countdown();
    void ShowTimeLeft();

    std::shared_ptr<Campaign::ISurpriseCampaignProgression> surpriseCampaignProgression;
    std::shared_ptr<Economy::Vip::IVipService> vipService;
    std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController;
    Engine::RoutineHandle timerRoutine;
    KVKit::KVBackKeyManager::Handle backKey_ = 0;
    Engine::Subscription playClick_, disabledClick_, helpClick_;
    Engine::Subscription adWatched_, adFailed_, adValid_, adInvalid_;
};

}  // namespace Quintara::Surprise
