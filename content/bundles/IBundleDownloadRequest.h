#pragma once
#include <memory>

#include "framework/util/Event.h"

namespace Engine {
class AssetBundle;
}

namespace Quintara::Content {

// One attempt of a remote provider to obtain a bundle. Completed fires once when the attempt has
// ended; Bundle then holds the bundle, or null when the attempt failed.
class IBundleDownloadRequest {
public:
    virtual ~IBundleDownloadRequest() = default;

    virtual bool HasFailed() const = 0;
    virtual KVKit::Event<>& Completed() = 0;
    virtual std::shared_ptr<Engine::AssetBundle> Bundle() const = 0;
};

}  // namespace Quintara::Content
