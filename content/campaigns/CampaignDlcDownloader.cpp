/*
 * Reads one campaign bundle in two passes: the campaign configuration first, then the package
 * configurations, to which the remote overrides are applied. Both loads are entered in the
 * references shared with the provider, which gives them back later. A failure of either pass
 * leaves the coroutine as an exception.
 */
#include "content/campaigns/CampaignDlcDownloader.h"

#include "content/bundles/BundleReferences.h"
#include "content/bundles/BundleResources.h"
#include "content/campaigns/DlcDownloadException.h"
#include "content/config/ConfigAssetTraits.h"
#include "content/config/PackageRemoteConfig.h"

namespace Quintara::Content {

CampaignDlcDownloader::CampaignDlcDownloader(std::string campaignConfigDlcName,
                                             std::shared_ptr<BundleReferences> references)
    : campaignConfigDlcName_(std::move(campaignConfigDlcName)), references_(std::move(references)) {}

KVKit::Task<void> CampaignDlcDownloader::StartDownloads() {
    auto self = shared_from_this();  // alive until the step ends
    const std::string name = campaignConfigDlcName_;
    auto references = references_;
    auto request = BundleResources::LoadAllAssetsAsync<CampaignConfig>(name);
    // Stored before the wait so that GetProgress can look at the load while it runs; the local
    // copy keeps the request usable if Clear drops the member meanwhile.
    campaignDlcRequest_ = request;
    co_await request;
    references->Took(name, request->isAssetLoaded());
    if (!request->Asset()) throw DlcDownloadException("Failed to download campaign asset bundle, id: " + name);
    // Set before the second pass, so a failure there still leaves a configuration for the provider
    // to use.
    config_ = request->Asset();

    auto packages = co_await BundleResources::LoadAllAssetsAsync<PackageConfig>(name);
    references->Took(name, packages->isAssetLoaded());
    if (!packages->isAssetLoaded()) throw DlcDownloadException("Failed to read the package configurations of " + name);
    for (const auto& package : *packages->AllAssets) PackageRemoteConfig::Apply(*package);
}

float CampaignDlcDownloader::GetProgress() const {
    return campaignDlcRequest_ && campaignDlcRequest_->Asset() ? CampaignDownloadProgressShare : 0.0f;
}

void CampaignDlcDownloader::Clear() {
    config_.reset();
    campaignDlcRequest_.reset();
}

}  // namespace Quintara::Content
