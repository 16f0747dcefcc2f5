#pragma once
#include <memory>
#include <string>

#include "content/bundles/AssetLoadRequest.h"
#include "framework/async/Task.h"

namespace Quintara::Content {

class BundleReferences;
class CampaignConfig;

// The download step of one campaign resources run: the campaign configuration out of the campaign
// bundle (obtained from the app or the content backend), then its package configurations with
// their overrides. Created and driven by CampaignResourcesProvider.
class CampaignDlcDownloader : public std::enable_shared_from_this<CampaignDlcDownloader> {
public:
    static constexpr float CampaignDownloadProgressShare = 0.3f;

    // Loads from `campaignConfigDlcName` are kept in `references`. Create with std::make_shared.
    CampaignDlcDownloader(std::string campaignConfigDlcName, std::shared_ptr<BundleReferences> references);

    // Fails with DlcDownloadException when the bundle yields no campaign configuration.
    KVKit::Task<void> StartDownloads();
    // 0 until the campaign configuration has loaded, then CampaignDownloadProgressShare.
    float GetProgress() const;

    // The configuration read; null until then.
    const std::shared_ptr<CampaignConfig>& Config() const { return config_; }
    // Forgets the configuration and the request (the provider's Dispose).
    void Clear();

private:
    std::shared_ptr<CampaignConfig> config_;
    std::shared_ptr<AssetLoadRequest<CampaignConfig>> campaignDlcRequest_;
    std::string campaignConfigDlcName_;
    std::shared_ptr<BundleReferences> references_;
};

}  // namespace Quintara::Content
