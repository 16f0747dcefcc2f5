#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/campaigns/ICampaignResourcesProvider.h"
#include "framework/util/Event.h"

namespace Engine {
class TextAsset;
}

namespace Quintara::Content {

class BundleReferences;
class CampaignDlcDownloader;
class IRemoteBundleProvider;

// The configurations of one campaign bundle. A download run reads the campaign configuration from
// the bundle "<name>" (shipped or downloaded) or, when that fails, from the shipped
// "<name>-fallback", then hands the campaign's texts "Localization-<name>" to the localization
// store. Package configurations come from the same bundle as Config, with IsVip set and the remote
// override applied. The provider holds one reference to each bundle it read until Dispose.
// Create with std::make_shared. Main thread only.
class CampaignResourcesProvider : public ICampaignResourcesProvider,
                                  public std::enable_shared_from_this<CampaignResourcesProvider> {
public:
    // Adds a campaign's texts to the localization store (Localization::Init with the text asset).
    using LocalizationSink = std::function<void(const Engine::TextAsset&)>;

    CampaignResourcesProvider(std::string campaignConfigDlcName, std::shared_ptr<IRemoteBundleProvider> dlcProvider,
                              LocalizationSink addLocalization = {});
    ~CampaignResourcesProvider() override;

    // Raised once at the end of every download run.
    KVKit::Event<> CompletedDownloads;

    std::shared_ptr<CampaignConfig> Config() const override { return config_; }
    bool IsFallback() const override { return isFallback_; }
    bool AllDownloadsWereSuccessful() const override;
    const std::map<std::string, bool>& PackageDownloadStatus() const override { return packageDownloadStatus_; }
    KVKit::Task<std::shared_ptr<PackageConfig>> LoadPackageConfig(const std::string& packageId) override;
    KVKit::Task<void> CacheAllPackageConfigs() override;
    void DownloadDependencies() override;
    float GetProgress() const override;
    bool IsReady() const override { return !downloadingDependencies_ && config_ != nullptr; }
    CampaignResourcesProviderAwaiter GetAwaiter() override;
    void Dispose() override;

    const std::string& CampaignBundleName() const { return campaignConfigDlcName_; }

private:
    KVKit::Task<void> RunDownloads();
    KVKit::Task<void> LoadFallbackCampaignConfig();
    KVKit::Task<void> DownloadCampaignLocalization();
    const std::string& CurrentCampaignConfigBundleName() const;
    void Prepare(PackageConfig& package) const;

    std::shared_ptr<CampaignConfig> config_;
    std::map<std::string, bool> packageDownloadStatus_;
    bool isFallback_ = false;
    std::string campaignConfigDlcName_;
    std::shared_ptr<IRemoteBundleProvider> dlcProvider_;
    std::string campaignConfigFallbackName_;
    bool downloadingDependencies_ = false;
    std::shared_ptr<CampaignDlcDownloader> downloader_;
    std::map<std::string, std::shared_ptr<PackageConfig>> packageConfigCache_;
    LocalizationSink addLocalization_;
    std::shared_ptr<BundleReferences> references_;
    int endedRuns_ = 0;
};

}  // namespace Quintara::Content
