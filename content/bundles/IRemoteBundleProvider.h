#pragma once
#include <memory>
#include <string>

#include "content/bundles/IBundleDownloadRequest.h"

namespace Quintara::Content {

// Obtains the bundles that are not loaded from the app's own bundle folder.
class IRemoteBundleProvider {
public:
    virtual ~IRemoteBundleProvider() = default;

    // Whether the bundle is obtained through this provider rather than the built-in folder.
    virtual bool IsRemoteBundle(const std::string& bundleName) = 0;
    // Starts obtaining the bundle; never null.
    virtual std::shared_ptr<IBundleDownloadRequest> DownloadBundle(const std::string& bundleName) = 0;
};

}  // namespace Quintara::Content
