#pragma once
#include <memory>
#include <string>

#include "content/bundles/IRemoteBundleProvider.h"

namespace Quintara::Content {

class DlcConfig;
class IDLCManager;
class LocalAssetBundles;

// The game's remote bundle provider: every bundle that is not shipped is remote, and a remote
// bundle is fetched from the downloadable-content module under its versioned name. Only names in
// DlcConfig (the allow-list) are fetched; any other remote name fails at once, logged.
class DlcProvider : public IRemoteBundleProvider {
public:
    // `manager` null: the app's module (KVApp::DLC) at the time of each download.
    DlcProvider(std::shared_ptr<const DlcConfig> config, std::shared_ptr<const LocalAssetBundles> localBundles,
                std::shared_ptr<IDLCManager> manager = {});

    bool IsRemoteBundle(const std::string& bundleName) override;
    std::shared_ptr<IBundleDownloadRequest> DownloadBundle(const std::string& bundleName) override;

private:
    std::shared_ptr<const LocalAssetBundles> localAssetBundles_;
    std::shared_ptr<const DlcConfig> dlcConfig_;
    std::shared_ptr<IDLCManager> manager_;
};

}  // namespace Quintara::Content
