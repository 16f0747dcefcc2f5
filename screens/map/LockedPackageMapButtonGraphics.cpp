/*
 * Sets up the button of a locked package and opens the offers that could unlock it. Setup hands
 * the package to the base class, marks the button as locked and draws the progress. OpenVipOffer
 * and OpenExpertModeStore are separate entry points, since OnClick does nothing here.
 */
#include "screens/map/LockedPackageMapButtonGraphics.h"

#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "screens/map/ExpertPurchasePopup.h"
#include "screens/vip/VipOfferPopupGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Map {

void LockedPackageMapButtonGraphics::Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
                                           std::shared_ptr<Campaign::IMapCampaignProgression> progression) {
    // Both pointers are moved into the base call and are empty afterwards; the progress below is
    // drawn from the packageResourcesProvider member instead.
    PackageMapButtonGraphics::Setup(std::move(packageProvider), std::move(progression));
    packageStatus = PackageStatus::Locked;
    SetPackageVisualProgress();
}

void LockedPackageMapButtonGraphics::SetPackageVisualProgress() {
    if (!packageResourcesProvider) return;
    // Drawing the progress also marks the package as seen. That includes the temporary locked
    // button MapGraphics sets up in place of an active one.
    packageResourcesProvider->SetPackageSeen();
    const auto progression = packageResourcesProvider->GetPackageProgression();
    if (auto* object = progressionSlider.Get()) {
        if (auto* slider = object->GetComponent<Engine::Slider>())
            slider->SetValueWithoutNotify(
                ProgressValue(progression.CurrentCompletedLevels, progression.TotalLevelCount));
        // An empty bar under a lock says nothing: it shows once the package has progress.
        object->SetActive(progression.CurrentCompletedLevels > 0);
    }
}

void LockedPackageMapButtonGraphics::OpenVipOffer() {
    using Type = Vip::VipOfferPopupGraphics::VipOfferType;
    // A VIP package leads to the offer for all packs; any other package, or a button without a
    // provider, leads to the one for playing in any order.
    const bool extra = packageResourcesProvider && packageResourcesProvider->IsVip();
    Vip::VipOfferPopupGraphics::OpenPopup(extra ? Type::UnlockAllPacks : Type::PlayOnAnyOrder, nullptr);
}

void LockedPackageMapButtonGraphics::OpenExpertModeStore() { ExpertPurchasePopup::Open(nullptr); }

}  // namespace Quintara::Map
