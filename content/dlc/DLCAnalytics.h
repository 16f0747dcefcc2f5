/*
 * Declares the IDLCAnalytics implementation that forwards DLC reports to the shared analytics
 * facade, together with the event names it sends.
 */
#pragma once
#include <memory>

#include "content/dlc/IDLCAnalytics.h"

namespace KVKit {
// A forward declaration is enough for the shared_ptr member; the source file includes the full
// type.
class IAnalytics;
}

namespace Quintara::Content {

// The module's events, sent to the analytics facade.
class DLCAnalytics : public IDLCAnalytics {
public:
    // These texts go out as the event names, so changing one changes what the analytics side
    // receives.
    static constexpr const char* METADATA_DOWNLOAD_EVENT = "kv_dlc_metadata_download";
    static constexpr const char* CONTENT_ERROR_EVENT = "kv_dlc_content_error";
    static constexpr const char* CONTENT_DOWNLOAD_EVENT = "kv_dlc_content_download";

    // Throws ArgumentNullException "analytics" without a facade.
    explicit DLCAnalytics(std::shared_ptr<KVKit::IAnalytics> analytics);

    void LogMetadataDownload(const std::string& dlcName, const std::string& dlcRequestId, Duration downloadTime,
                             const std::string& errorCode, const std::string& httpStatus) override;
    void LogContentError(const std::string& dlcName, const std::string& dlcRequestId,
                         const std::string& reason) override;
    void LogContentDownload(const std::string& dlcName, std::int64_t dlcSize, Duration downloadTime,
                            const std::string& httpStatus, float lastProgress) override;

private:
    // Shared ownership keeps the facade alive as long as this object; it is not null once
    // construction succeeds.
    std::shared_ptr<KVKit::IAnalytics> analytics_;
};

}  // namespace Quintara::Content
