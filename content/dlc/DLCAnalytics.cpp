/*
 * Turns the three kinds of DLC report into analytics events with named parameters. Each method
 * builds one event from its arguments and sends it at once; nothing is stored between calls. The
 * constructor refuses a null facade, which is why the methods use analytics_ without checking it.
 */
#include "content/dlc/DLCAnalytics.h"

#include "framework/analytics/IAnalytics.h"
#include "framework/errors/ArgumentNullException.h"

namespace Quintara::Content {

using KVKit::AnalyticsParameter;

DLCAnalytics::DLCAnalytics(std::shared_ptr<KVKit::IAnalytics> analytics) : analytics_(std::move(analytics)) {
    // Tests the member, because the parameter has already been moved from and is null by now.
    if (!analytics_) throw KVKit::ArgumentNullException("analytics");
}

// count() sends the bare number in the unit of Duration, so a change of that type would change the
// reported values.
void DLCAnalytics::LogMetadataDownload(const std::string& dlcName, const std::string& dlcRequestId,
                                       Duration downloadTime, const std::string& errorCode,
                                       const std::string& httpStatus) {
    analytics_->SendEvent(METADATA_DOWNLOAD_EVENT,
                          {AnalyticsParameter("dlc_name", dlcName), AnalyticsParameter("dlc_request_id", dlcRequestId),
                           AnalyticsParameter("download_time", downloadTime.count()),
                           AnalyticsParameter("error_code", errorCode), AnalyticsParameter("http_status", httpStatus)});
}

void DLCAnalytics::LogContentError(const std::string& dlcName, const std::string& dlcRequestId,
                                   const std::string& reason) {
    analytics_->SendEvent(CONTENT_ERROR_EVENT,
                          {AnalyticsParameter("dlc_name", dlcName), AnalyticsParameter("dlc_request_id", dlcRequestId),
                           AnalyticsParameter("reason", reason)});
}

// The progress is widened from float to double, so 0.1f is sent as about 0.100000001.
void DLCAnalytics::LogContentDownload(const std::string& dlcName, std::int64_t dlcSize, Duration downloadTime,
                                      const std::string& httpStatus, float lastProgress) {
    analytics_->SendEvent(
        CONTENT_DOWNLOAD_EVENT,
        {AnalyticsParameter("dlc_name", dlcName), AnalyticsParameter("dlc_size", dlcSize),
         AnalyticsParameter("download_time", downloadTime.count()), AnalyticsParameter("http_status", httpStatus),
         AnalyticsParameter("last_progress", static_cast<double>(lastProgress))});
}

}  // namespace Quintara::Content
