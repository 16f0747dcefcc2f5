#pragma once
#include "screens/map/PackageMapButtonGraphics.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Map {

// The button of a package the path has not reached: its progress only; a tap does nothing.
class LockedPackageMapButtonGraphics : public PackageMapButtonGraphics {
public:
    Engine::Ref<Engine::GameObject> progressionSlider;  // its Slider component

    void Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
               std::shared_ptr<Campaign::IMapCampaignProgression> progression) override;
    void OnClick() override {}
    void SetPackageVisualProgress();
    void OpenVipOffer();
    void OpenExpertModeStore();
};

}  // namespace Quintara::Map
