#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/dao/CampaignType.h"
#include "startup/boot/IGameContentSteps.h"

namespace Quintara::Content {
class DlcConfig;
class DlcProvider;
class ICampaignResourcesProvider;
class LocalAssetBundles;
}  // namespace Quintara::Content

namespace Quintara {

// The game's content steps of the start-up: the shipped content lists and the remote bundle
// provider, the campaign bundles "classic" and "campaign-special", the classic and special
// campaigns, the surprise level, the priority packages and the first level of a new player; the daily campaign
// "dailies" too when it is switched on (Campaign::DailyCampaignService).
class ContentStartup : public Initialization::IGameContentSteps {
public:
    static constexpr const char* ClassicCampaignBundle = "classic";
    static constexpr const char* SpecialCampaignBundle = "campaign-special";
    static constexpr const char* ManifestBundle = "Bundles";

    void InitializeResourceProviders() override;
    KVKit::Task<void> DownloadCampaignContent() override;
    KVKit::Task<void> InitializeCampaignProgressions() override;
    KVKit::Task<void> DownloadPriorityPackages() override;
    KVKit::Task<bool> OpenFirstLevel() override;
    std::string DamagedBundle() const override;
    std::vector<float> ResourcesProviderProgress() const override;
    // A bundle read outside these steps (the texts) that could not be read.
    void ReportDamagedBundle(const std::string& bundle);

    // The resources provider of a campaign, or null before InitializeResourceProviders.
    std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider(Campaign::CampaignType type) const;

private:
    KVKit::Task<void> InitializeClassicCampaign();
    // Creates, starts and registers the special campaign; its failure is logged and leaves it out.
    KVKit::Task<void> InitializeSpecialCampaign();
    // Only when the daily campaign is switched on (Campaign::DailyCampaignService).
    KVKit::Task<void> InitializeDailyCampaign();
    // The surprise level over the classic campaign (and the daily one when registered).
    void InitializeSurpriseCampaign();
    // The erase-mode event over the registered classic campaign and the daily one (when there is
    // one); nothing without the classic campaign.
    void InitializeErasedCampaign();
    // "progression_config_id": the classic and expert campaigns' progression versions, summed.
    static void SendProgressionConfigId();

    // The manifest, the classic campaign (with its fallback) or the first level's package, when it
    // could not be read.
    std::string damagedBundle_;
    std::shared_ptr<Content::LocalAssetBundles> localAssetBundles_;
    std::shared_ptr<Content::DlcConfig> dlcConfig_;
    std::shared_ptr<Content::DlcProvider> dlcProvider_;
    std::map<Campaign::CampaignType, std::shared_ptr<Content::ICampaignResourcesProvider>> resourcesProviders_;
};

}  // namespace Quintara
