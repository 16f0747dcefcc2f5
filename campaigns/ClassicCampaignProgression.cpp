/*
 * Sets up the shared map campaign with the classic scenes and adds one analytics event to a
 * package unlock. The base class does the rest; the override calls it first and then sends its own
 * event for early packages.
 */
#include "campaigns/ClassicCampaignProgression.h"

#include <cctype>

#include "analytics/KVAnalytics.h"
#include "campaigns/PackageResourcesProvider.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Campaign {

ClassicCampaignProgression::ClassicCampaignProgression(
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider)
    : MapCampaignProgression(std::move(resourcesProvider)) {
    sceneAssetBundle_ = Constants::AssetBundleNames::MapClassic;
    sceneName_ = Constants::SceneNames::MapClassic;
    pagedTutorialSceneAssetBundle_ = Constants::AssetBundleNames::PopupPagedTutorial;
    pagedTutorialSceneName_ = Constants::SceneNames::PopupPagedTutorial;
    type_ = CampaignType::Classic;
}

void ClassicCampaignProgression::LogPackageUnlockedAnalytics(
    const std::shared_ptr<PackageResourcesProvider>& packageProvider) {
    MapCampaignProgression::LogPackageUnlockedAnalytics(packageProvider);
    const int position = PathPosition(packageProvider->Id);
    // Positions 0 to 4 get an event of their own; a negative position, for a package not on the
    // path, gets none.
    if (position < 0 || position >= maxUAUnlockPackageLogs) return;
    std::string name = "pack_unlocked_" + packageProvider->Id;
    // 14 is the length of "pack_unlocked_", so only the id is lowered: "Pack-A" gives
    // "pack_unlocked_pack-a". The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF.
    for (size_t i = 14; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    Analytics::KVAnalytics::Instance().SendEvent(name, {});
}

}  // namespace Quintara::Campaign
