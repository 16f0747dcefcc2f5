#pragma once
#include <memory>

namespace Quintara::Initialization {

// What the content request reports while it fetches downloadable content. The content layer is
// not built yet; these stand in for its records.
struct DLCMetadata {
    float RawSize = 0.0f;  // the size figure the metadata carries, in bytes
};
class DlcAssetBundle;

// Observer of content requests, looked up in GameServices by the content request.
class IDlcRequestService {
public:
    virtual ~IDlcRequestService() = default;
    virtual void MetadataFetched(const DLCMetadata& metadata) = 0;
    virtual void DLCFetched(const std::shared_ptr<DlcAssetBundle>& assetBundle) = 0;
};

}  // namespace Quintara::Initialization
