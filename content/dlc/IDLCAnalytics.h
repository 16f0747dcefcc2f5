/*
 * Declares the interface through which content fetching reports metadata downloads, content errors
 * and bundle downloads.
 */
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace Quintara::Content {

// The events of the downloadable-content module.
class IDLCAnalytics {
public:
    using Duration = std::chrono::duration<double>;

    virtual ~IDLCAnalytics() = default;

    virtual void LogMetadataDownload(const std::string& dlcName, const std::string& dlcRequestId, Duration downloadTime,
                                     const std::string& errorCode, const std::string& httpStatus) = 0;
    virtual void LogContentError(const std::string& dlcName, const std::string& dlcRequestId,
                                 const std::string& reason) = 0;
    // Takes no request id, unlike the other two events, so only the name links it to them.
    // Duration counts seconds in a double, so finer chrono durations convert without a cast.
    virtual void LogContentDownload(const std::string& dlcName, std::int64_t dlcSize, Duration downloadTime,
                                    const std::string& httpStatus, float lastProgress) = 0;
};

}  // namespace Quintara::Content
