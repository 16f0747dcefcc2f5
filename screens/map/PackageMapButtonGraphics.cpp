/*
 * Holds what the package buttons on a map share: their data, their title and the handling of taps.
 * Setup must come first, as the other methods read the provider and progression it stores.
 */
#include "screens/map/PackageMapButtonGraphics.h"

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "engine/ui/Button.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace Quintara::Map {

float PackageMapButtonGraphics::ProgressValue(int completed, int total) {
    if (total <= 0 || completed <= 0) return 0.0f;
    // The cast avoids integer division: 3 of 12 gives 0.25, and 7 of 5 is capped at 1.
    return completed >= total ? 1.0f : static_cast<float>(completed) / static_cast<float>(total);
}

void PackageMapButtonGraphics::Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
                                     std::shared_ptr<Campaign::IMapCampaignProgression> progression) {
    packageResourcesProvider = std::move(packageProvider);
    campaignProgression = std::move(progression);
    // Taken before SetPackageName, which reads the title key from it.
    packageConfig = packageResourcesProvider ? packageResourcesProvider->PackageConfig() : nullptr;
    SetPackageName();
    SetButtonListeners();
}

void PackageMapButtonGraphics::SetPackageName() {
    if (auto* name = packageNameTextLocalize.Get(); name && packageConfig)
        name->SetKey(packageConfig->GetTitleLocaleKey());
}

void PackageMapButtonGraphics::SetButtonListeners() {
    if (auto* button = packButton.Get()) clickSubscription_ = button->onClick.Subscribe([this] { OnClick(); });
}

// The base tap only marks the package as seen; navigation is left to OpenPackageList.
void PackageMapButtonGraphics::OnClick() {
    if (packageResourcesProvider) packageResourcesProvider->SetPackageSeen();
}

void PackageMapButtonGraphics::OpenPackageList() {
    if (processingClick) return;
    // Set before navigating, so a second tap during the scene change is ignored.
    processingClick = true;
    if (campaignProgression) campaignProgression->GoToLevelSelectScene(packageResourcesProvider);
}

}  // namespace Quintara::Map
