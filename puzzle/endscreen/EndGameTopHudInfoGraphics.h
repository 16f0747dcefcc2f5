#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Nonogram {

// The end screen's top: the package's name and progress bar, the level counter, the campaign's
// star counter and the crown of a completed package.
class EndGameTopHudInfoGraphics : public Engine::Behaviour {
public:
    // The card's title on a surprise level, which belongs to no package of its own.
    static constexpr const char* SurpriseTitleLocaleKey = "SurpriseLevelTitleLocaleKey";

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> barProgressContainer;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> packageName;
    Engine::Ref<Engine::Slider> progressBarSlider;
    Engine::Ref<Engine::Text> levelCounter;
    Engine::Ref<Engine::Text> totalLevels;
    Engine::Ref<Engine::GameObject> crownFull;
    Engine::Ref<Engine::GameObject> starHolder;
    Engine::Ref<Engine::Text> starCounter;
    Engine::Ref<Engine::Image> starIcon;
    Engine::Ref<Engine::GameObject> dailyInfoContainer;
    Engine::Ref<Engine::Text> dailyDateText;
    // A surprise level's season score, where a package shows its progress.
    Engine::Ref<Engine::GameObject> eventScoreContainer;
    Engine::Ref<Engine::Text> eventScoreText;
    Engine::Color expertStartTextColor{0.95f, 0.33f, 0.36f, 1.0f};
    Engine::Color classicStarTextColor{1.0f, 0.78f, 0.24f, 1.0f};

    void Initialize(std::shared_ptr<Campaign::ICampaignProgression> campaign,
                    std::shared_ptr<Campaign::PackageResourcesProvider> package, bool firstTimeCompleting);
    int LevelIndex() const { return levelIndex; }

private:
    void SetMapCampaignInfo();

    std::shared_ptr<Campaign::ICampaignProgression> campaignProgression;
    std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider;
    int levelIndex = -1;
    bool isFirstTimeCompleting = false;
};

}  // namespace Quintara::Nonogram
