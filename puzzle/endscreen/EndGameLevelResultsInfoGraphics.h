#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Nonogram {

// The end screen's result: the solved picture (revealed by the sequence over its silhouette),
// the level's name, this play's time and the best time.
class EndGameLevelResultsInfoGraphics : public Engine::Behaviour {
public:
    static constexpr const char* RecordTextLocaleKey = "ScreenGameOverBestRecordLocaleKey";

    // Scene-supplied.
    Engine::Ref<Engine::Image> staticSolutionImage;
    Engine::Ref<Engine::Image> animatedSolutionImage;
    Engine::Ref<Engine::Text> levelNameText;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> levelNameTextLocalize;
    Engine::Ref<Engine::GameObject> endImageHeaderExpert;
    Engine::Ref<Engine::Image> endImageBox;
    Engine::Ref<Engine::Text> timerText;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> timerRecordText;
    Engine::Ref<Engine::GameObject> newRecordBadge;
    Engine::Color endImageBoxExpertColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Initialize(std::shared_ptr<Campaign::ICampaignProgression> campaign,
                    std::shared_ptr<Campaign::PackageResourcesProvider> package);
    // The texts of this completion: the play's time, the best time and whether it is a new best.
    void SetTimes(long long playSeconds, long long bestSeconds, bool newBest);
};

}  // namespace Quintara::Nonogram
