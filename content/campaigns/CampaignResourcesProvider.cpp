/*
 * Runs a campaign's downloads and serves its configurations afterwards. A run asks the downloader
 * for the campaign bundle, turns to the fallback bundle when no configuration came of it, then
 * passes the texts on and raises CompletedDownloads. Whether the fallback was used decides which
 * bundle later package loads read from. Loads are recorded in one reference holder shared with the
 * downloader, so Dispose can give them back in one place.
 */
#include "content/campaigns/CampaignResourcesProvider.h"

#include <algorithm>

#include "content/bundles/BundleReferences.h"
#include "content/bundles/BundleResources.h"
#include "content/bundles/EventOnce.h"
#include "content/campaigns/CampaignDlcDownloader.h"
#include "content/campaigns/DlcDownloadException.h"
#include "content/config/ConfigAssetTraits.h"
#include "content/config/PackageRemoteConfig.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"

namespace Quintara::Content {

// The fallback name is built from the member, because the parameter has been moved from by then:
// "classic" gives "classic-fallback". This relies on campaignConfigDlcName_ being declared before
// campaignConfigFallbackName_.
CampaignResourcesProvider::CampaignResourcesProvider(std::string campaignConfigDlcName,
                                                     std::shared_ptr<IRemoteBundleProvider> dlcProvider,
                                                     LocalizationSink addLocalization)
    : campaignConfigDlcName_(std::move(campaignConfigDlcName)),
      dlcProvider_(std::move(dlcProvider)),
      campaignConfigFallbackName_(campaignConfigDlcName_ + "-fallback"),
      addLocalization_(std::move(addLocalization)),
      references_(std::make_shared<BundleReferences>()) {}

CampaignResourcesProvider::~CampaignResourcesProvider() = default;

// An empty status map counts as success, so this is true before the first run and while the
// campaign bundle is still loading.
bool CampaignResourcesProvider::AllDownloadsWereSuccessful() const {
    return std::all_of(packageDownloadStatus_.begin(), packageDownloadStatus_.end(),
                       [](const auto& entry) { return entry.second; });
}

const std::string& CampaignResourcesProvider::CurrentCampaignConfigBundleName() const {
    return isFallback_ ? campaignConfigFallbackName_ : campaignConfigDlcName_;
}

float CampaignResourcesProvider::GetProgress() const { return downloader_ ? downloader_->GetProgress() : 0.0f; }

void CampaignResourcesProvider::DownloadDependencies() {
    if (downloadingDependencies_) {
        Engine::Debug::LogWarning("The resources of " + campaignConfigDlcName_ + " are already being downloaded");
        return;
    }
    // The task is dropped; the run keeps the provider alive itself and reports its end through
    // CompletedDownloads.
    RunDownloads();
}

KVKit::Task<void> CampaignResourcesProvider::RunDownloads() {
    auto self = shared_from_this();  // alive until the run ends
    // The state of the previous run is reset before the first suspension, so a second
    // DownloadDependencies is turned away and awaiters wait for this run.
    config_.reset();
    packageDownloadStatus_ = {};
    downloadingDependencies_ = true;
    isFallback_ = false;
    downloader_ = std::make_shared<CampaignDlcDownloader>(campaignConfigDlcName_, references_);
    auto downloader = downloader_;

    bool downloaded = false;
    try {
        co_await downloader->StartDownloads();
        downloaded = true;
    } catch (const std::exception& error) {
        Engine::Debug::Log(std::string("Campaign bundle download failed: ") + error.what());
    }
    // What happened to the campaign bundle itself; a fallback run is not a successful one.
    packageDownloadStatus_[campaignConfigDlcName_] = downloaded;

    try {
        // The choice depends on the configuration, not on `downloaded`: when only the package pass
        // failed, the campaign bundle stays in use and IsFallback stays false, though its status
        // is recorded as false.
        if (downloader->Config())
            config_ = downloader->Config();
        else
            co_await LoadFallbackCampaignConfig();
        // Must follow the choice above, since the bundle to read the texts from depends on
        // isFallback_.
        co_await DownloadCampaignLocalization();
    } catch (const std::exception& error) {
        Engine::Debug::LogError("Loading the resources of " + campaignConfigDlcName_ + " failed: " + error.what());
    }

    // Every run ends, also one that found no configuration: the caller reports the missing one.
    if (!config_)
        Engine::Debug::LogError("No campaign configuration in " + campaignConfigDlcName_ + " nor in " +
                                campaignConfigFallbackName_);
    // The flag and the counter change before the event is raised, so subscribers see the run as
    // ended and may start another one.
    downloadingDependencies_ = false;
    ++endedRuns_;
    CompletedDownloads.Invoke();
}

KVKit::Task<void> CampaignResourcesProvider::LoadFallbackCampaignConfig() {
    auto self = shared_from_this();
    Engine::Debug::LogWarning("Using fallback config for " + campaignConfigDlcName_ + " campaign");
    // Set before the load, so it stays true even when the fallback bundle yields nothing and
    // config_ remains null.
    isFallback_ = true;
    auto request = co_await BundleResources::LoadAllAssetsAsync<CampaignConfig>(campaignConfigFallbackName_);
    references_->Took(campaignConfigFallbackName_, request->isAssetLoaded());
    config_ = request->Asset();
}

KVKit::Task<void> CampaignResourcesProvider::DownloadCampaignLocalization() {
    auto self = shared_from_this();
    // In a fallback run the bundle is "classic-fallback", but the asset keeps the campaign's name,
    // "Localization-classic".
    const std::string bundle = CurrentCampaignConfigBundleName();
    auto request =
        co_await BundleResources::LoadAssetAsync<Engine::TextAsset>(bundle, "Localization-" + campaignConfigDlcName_);
    references_->Took(bundle, request->isAssetLoaded());
    auto text = request->Asset();
    // Missing texts are no error; the run goes on without them.
    if (!text || !addLocalization_) co_return;
    try {
        addLocalization_(*text);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("The texts of " + campaignConfigDlcName_ + " could not be added: " + error.what());
    }
}

// Changes the passed object in place. A package is VIP when its id is among the extra ones, even
// if it is also a regular campaign package; without a configuration the flag is false.
void CampaignResourcesProvider::Prepare(PackageConfig& package) const {
    package.IsVip = config_ && std::find(config_->ExtraPackageIds.begin(), config_->ExtraPackageIds.end(),
                                         package.Id) != config_->ExtraPackageIds.end();
    PackageRemoteConfig::Apply(package);
}

// Looks in the cache first. A configuration loaded here is not added to the cache, so two calls
// for an uncached id give two separate objects.
KVKit::Task<std::shared_ptr<PackageConfig>> CampaignResourcesProvider::LoadPackageConfig(const std::string& packageId) {
    auto self = shared_from_this();
    if (auto cached = packageConfigCache_.find(packageId); cached != packageConfigCache_.end())
        co_return cached->second;
    const std::string bundle = CurrentCampaignConfigBundleName();
    // Copied because the caller's string may be gone once the coroutine has been suspended.
    const std::string id = packageId;
    auto request = co_await BundleResources::LoadAssetAsync<PackageConfig>(bundle, id);
    references_->Took(bundle, request->isAssetLoaded());
    auto config = request->Asset();
    if (!config) {
        Engine::Debug::LogError("CampaignResourcesProvider:LoadPackageConfig(" + id + ") -> Requested asset is null");
        co_return nullptr;
    }
    Prepare(*config);
    co_return config;
}

KVKit::Task<void> CampaignResourcesProvider::CacheAllPackageConfigs() {
    auto self = shared_from_this();
    const std::string bundle = CurrentCampaignConfigBundleName();
    auto request = co_await BundleResources::LoadAllAssetsAsync<PackageConfig>(bundle);
    references_->Took(bundle, request->isAssetLoaded());
    // Unlike LoadPackageConfig, which answers null, a failed load is thrown to whoever awaits the
    // task.
    if (!request->isAssetLoaded()) throw DlcDownloadException("Failed to load the package configurations of " + bundle);
    for (const auto& config : *request->AllAssets) {
        // A second pass keeps what the first one cached.
        if (packageConfigCache_.count(config->Id)) continue;
        Prepare(*config);
        packageConfigCache_.emplace(config->Id, config);
    }
}

// Completion is wider than IsReady: a run that ended without a configuration counts too, or its
// waiters would wait for an event that has already been raised. Before the first run neither
// condition holds, so an awaiter waits for one.
CampaignResourcesProviderAwaiter CampaignResourcesProvider::GetAwaiter() {
    return CampaignResourcesProviderAwaiter(
        *this, [this] { return !downloadingDependencies_ && (config_ != nullptr || endedRuns_ > 0); },
        [this](std::function<void()> continuation) { SubscribeOnce(CompletedDownloads, std::move(continuation)); });
}

// Both names are released whichever bundle was read. A repeated call gives nothing back twice.
void CampaignResourcesProvider::Dispose() {
    config_.reset();
    if (downloader_) downloader_->Clear();
    references_->Release(campaignConfigFallbackName_);
    references_->Release(campaignConfigDlcName_);
}

}  // namespace Quintara::Content
