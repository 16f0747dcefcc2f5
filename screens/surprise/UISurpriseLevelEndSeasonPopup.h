#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/surprise/SurpriseLevelEndSeasonSceneArgs.h"

namespace Quintara::Campaign {
class ISurpriseCampaignProgression;
}

namespace Quintara::Surprise {

// The result of an ended season: its score against the best one and the soft currency it earned.
// The reward itself is paid by the event's screen before the season closes (the popup shows it);
// a season without points opens no popup.
class UISurpriseLevelEndSeasonPopup : public Popups::PopupBaseGraphics {
public:
    // Opens the popup over the current screen; nothing without a scene loader.
    static void OpenPopup(int bestScore, int currentScore, std::function<void()> onClose);

    Engine::Ref<Engine::Text> CurrentScore;
    Engine::Ref<Engine::Text> BestScore;
    Engine::Ref<Engine::GameObject> SCRewardGroup;
    Engine::Ref<Engine::Text> SCRewardValue;
    Engine::Ref<Engine::Image> SCRewardIcon;
    std::string SCRewardFormat = " +{0}";
    Engine::Ref<OstrelLocalization::UI::TextLocalize> DescLocalize;
    Engine::Ref<Engine::Button> CloseButton;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> CloseButtonTextLocalize;
    std::string BestScoreDescLocaleKey;
    std::string NotBestScoreDescLocaleKey;
    std::string BestScoreCloseButtonLocaleKey;
    std::string NotBestScoreCloseButtonLocaleKey;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<SurpriseLevelEndSeasonSceneArgs> sceneArgs;
    std::shared_ptr<Campaign::ISurpriseCampaignProgression> surpriseCampaignProgression;
    Engine::Subscription closeClick_;
};

}  // namespace Quintara::Surprise
