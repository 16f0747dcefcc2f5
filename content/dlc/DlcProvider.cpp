/*
 * Decides which bundles are remote and starts their downloads. Being absent from the shipped list
 * makes a name remote but does not permit a download: the name must also be safe and listed in the
 * config. A refused name still yields a request object, already failed.
 */
#include "content/dlc/DlcProvider.h"

#include "content/config/ContentNames.h"
#include "content/dlc/DlcConfig.h"
#include "content/dlc/DlcRequest.h"
#include "content/dlc/LocalAssetBundles.h"
#include "engine/core/Debug.h"

namespace Quintara::Content {

DlcProvider::DlcProvider(std::shared_ptr<const DlcConfig> config, std::shared_ptr<const LocalAssetBundles> localBundles,
                         std::shared_ptr<IDLCManager> manager)
    : localAssetBundles_(std::move(localBundles)), dlcConfig_(std::move(config)), manager_(std::move(manager)) {}

bool DlcProvider::IsRemoteBundle(const std::string& bundleName) {
    return !localAssetBundles_ || !localAssetBundles_->Contains(bundleName);
}

std::shared_ptr<IBundleDownloadRequest> DlcProvider::DownloadBundle(const std::string& bundleName) {
    // Only the allow-list becomes a download address.
    if (!IsSafeBundleName(bundleName) || !dlcConfig_ || !dlcConfig_->Contains(bundleName)) {
        Engine::Debug::LogError("The bundle '" + bundleName + "' is neither shipped nor listed in DlcConfig");
        return DlcRequest::Refused(bundleName);
    }
    // The plain name "maps" at version 3 is requested as "maps-v3".
    return DlcRequest::Start(dlcConfig_->GetAssetBundleWithVersion(bundleName), manager_);
}

}  // namespace Quintara::Content
