#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "screens/map/PackageStatus.h"

namespace Engine {
class Button;
class Slider;
}  // namespace Engine

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Content {
class PackageConfig;
}

namespace Quintara::Campaign {
class IMapCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Map {

// A package on a campaign map: names the package and, tapped, opens its level selection. The
// active, completed and locked buttons derive from it.
class PackageMapButtonGraphics : public Engine::Behaviour {
public:
    Engine::Ref<OstrelLocalization::UI::TextLocalize> packageNameTextLocalize;
    Engine::Ref<Engine::Button> packButton;
    std::shared_ptr<Content::PackageConfig> packageConfig;
    PackageStatus packageStatus = PackageStatus::Locked;
    std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider;
    std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression;
    bool processingClick = false;

    virtual void Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
                       std::shared_ptr<Campaign::IMapCampaignProgression> progression);
    virtual void OnClick();
    void SetPackageName();
    void SetButtonListeners();
    // Starts the navigation to the package's level selection, once in the button's life.
    void OpenPackageList();

    // The package's progress on a 0-1 slider: 0 for a package without levels.
    static float ProgressValue(int completed, int total);

private:
    Engine::Subscription clickSubscription_;
};

}  // namespace Quintara::Map
