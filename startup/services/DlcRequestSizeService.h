#pragma once
#include <memory>
#include <string>

#include "startup/services/IDlcRequestService.h"

namespace Quintara::Initialization {

// Sums the sizes of the content metadata received before the first bundle arrives and, when that
// bundle arrives, reports the total once as the start-up's current task ("Downloading DLCs 1.5MB").
class DlcRequestSizeService : public IDlcRequestService {
public:
    static constexpr float BYTES_TO_KBYTES = 1024.0f;
    static constexpr float KBYTES_TO_MEGABYTES = 1024.0f;

    void MetadataFetched(const DLCMetadata& metadata) override;
    void DLCFetched(const std::shared_ptr<DlcAssetBundle>& assetBundle) override;

    // The summed size in megabytes, at most two decimals, followed by "MB".
    std::string MetadataTotalRawSizeToMegabytes() const;
    // The text reported when the first bundle arrives.
    std::string SizeDescription() const { return "Downloading DLCs " + MetadataTotalRawSizeToMegabytes(); }
    bool HasSizeAlreadyBeenShown() const { return hasSizeAlreadyBeenShown; }

private:
    void ShowSizeOnInitializationScene();

    float metadataTotalRawSize = 0.0f;
    bool hasSizeAlreadyBeenShown = false;
};

}  // namespace Quintara::Initialization
