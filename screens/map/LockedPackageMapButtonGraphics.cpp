#include "screens/map/LockedPackageMapButtonGraphics.h"

#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Slider.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Map {

void LockedPackageMapButtonGraphics::Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
                                           std::shared_ptr<Campaign::IMapCampaignProgression> progression) {
    PackageMapButtonGraphics::Setup(std::move(packageProvider), std::move(progression));
    packageStatus = PackageStatus::Locked;
    SetPackageVisualProgress();
}

void LockedPackageMapButtonGraphics::SetPackageVisualProgress() {
    if (!packageResourcesProvider) return;
    packageResourcesProvider->SetPackageSeen();
    const auto progression = packageResourcesProvider->GetPackageProgression();
    if (auto* object = progressionSlider.Get())
        if (auto* slider = object->GetComponent<Engine::Slider>())
            slider->SetValueWithoutNotify(
                ProgressValue(progression.CurrentCompletedLevels, progression.TotalLevelCount));
}

void LockedPackageMapButtonGraphics::OpenVipOffer() {
    // Every player is VIP in this edition: the VIP offer popup is not part of it.
    Engine::Debug::LogWarning("[Map] The VIP offer popup is not available");
}

void LockedPackageMapButtonGraphics::OpenExpertModeStore() {
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene("popup-expert-purchase", "PopupExpertPurchase", Engine::LoadSceneMode::Additive);
}

}  // namespace Quintara::Map
