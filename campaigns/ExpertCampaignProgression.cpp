/*
 * Sets up the shared map campaign with the expert scenes and decides whether the mode and its
 * packages are open. Full access is a flag in memory that outranks the remote record; without it,
 * the stars earned in the classic campaign count. The constructor reads the remote record once and
 * listens for completed levels, so that reaching the star threshold can be reported.
 */
#include "campaigns/ExpertCampaignProgression.h"

#include "analytics/KVAnalytics.h"
#include "campaigns/CampaignLib.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/NewLevelCompleted.h"
#include "content/config/CampaignConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/softcurrency/CreditsNames.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Campaign {

using ServiceLocator::GameServices;

namespace {

// Without a registered classic campaign the player counts as having no stars.
int ClassicStars() {
    auto classic = GameServices::GetService<IClassicCampaignProgression>();
    return classic ? classic->CurrentStars() : 0;
}

}  // namespace

ExpertCampaignProgression::ExpertCampaignProgression(
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider)
    : MapCampaignProgression(std::move(resourcesProvider)) {
    sceneAssetBundle_ = Constants::AssetBundleNames::MapExpert;
    sceneName_ = Constants::SceneNames::MapExpert;
    pagedTutorialSceneAssetBundle_ = Constants::AssetBundleNames::PopupPagedTutorialExpert;
    pagedTutorialSceneName_ = Constants::SceneNames::PopupPagedTutorialExpert;
    type_ = CampaignType::Expert;
    if (auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>()) {
        // Without a remote record config_ keeps its default values.
        if (auto record = remoteConfig->GetValue<ExpertRemoteConfig>(ExpertRemoteConfig::Key)) config_ = *record;
    }
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        // The listener captures this, so its registration is held in a member and not in a local.
        newLevelCompleted_ = dispatcher->AddScopedListener<NewLevelCompleted>([this](const NewLevelCompleted* signal) {
            if (signal) OnNewLevelCompleted(*signal);
        });
    }
    // While this flag is set, IsUnlocked and IsFeatureEnabled return true whatever the remote
    // record says.
    wasFullExpertAccessBought_ = true;
}

bool ExpertCampaignProgression::IsUnlocked() const {
    if (wasFullExpertAccessBought_) return true;
    if (!config_.FeatureEnabled) return false;
    // Stars open the mode only if the record allows that way; with StarsToUnlock at 100, 99 stars
    // do not and 100 do.
    return config_.CanUnlockWithStars && ClassicStars() >= config_.StarsToUnlock;
}

bool ExpertCampaignProgression::IsFeatureEnabled() const {
    return config_.FeatureEnabled || wasFullExpertAccessBought_;
}

void ExpertCampaignProgression::OnFullAccessBought() {
    // The persisted trace of the purchase; full access itself lives in memory.
    if (auto credits = Economy::KVShop::Credits())
        credits->AddCredits(Economy::CreditsNames::FullExpertAccess, 1, Economy::CreditsReasons::ProductPurchase);
    wasFullExpertAccessBought_ = true;
    Analytics::KVAnalytics::Instance().SendEvent(
        "expert_mode_unlocked", {KVKit::AnalyticsParameter("current_crown", CampaignLib::GetCurrentCrowns())});
}

bool ExpertCampaignProgression::IsPackageUnlocked(const std::string& packageId) const {
    auto config = CampaignConfig();
    // The first package on the path is open even without full access, so this test has to come
    // before the flag is checked. The base class decides about the others.
    if (config && !config->CampaignPackageIds.empty() && config->CampaignPackageIds.front() == packageId) return true;
    if (!wasFullExpertAccessBought_) return false;
    return MapCampaignProgression::IsPackageUnlocked(packageId);
}

void ExpertCampaignProgression::OnNewLevelCompleted(const NewLevelCompleted& signal) {
    if (signal.Type != CampaignType::Classic) return;
    // Equality, not "at least", ties the event to the threshold: with StarsToUnlock at 100 it is
    // sent at 100 stars, but not by later completions at 101 or more.
    if (config_.CanUnlockWithStars && ClassicStars() == config_.StarsToUnlock)
        Analytics::KVAnalytics::Instance().SendEvent(
            "expert_mode_discovered", {KVKit::AnalyticsParameter("current_crown", CampaignLib::GetCurrentCrowns())});
}

}  // namespace Quintara::Campaign
