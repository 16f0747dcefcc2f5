/*
 * Maps app-level calls to event names and parameter keys for a single IAnalytics sink. The sink is
 * set at construction and is the only state, so calls are independent of each other. Both
 * lifecycle events share one private sender and therefore carry the same parameters.
 */
#pragma once
#include <memory>
#include <string>

#include "analytics/app/IAppAnalytics.h"
#include "framework/analytics/IAnalytics.h"

namespace KVKit {

// Formats the install, session-start and rating events and hands them to the analytics sink.
class AppAnalytics : public IAppAnalytics {
public:
    static constexpr const char* INSTALL = "kv_install";
    static constexpr const char* SESSION_START = "kv_session_start";
    static constexpr const char* RATING = "kv_rating";
    static constexpr const char* DEVICE_STATUS = "device_status";
    static constexpr const char* RESUMED_APP = "resumed_app";
    // The quoted text, not the constant's name, is the key that goes out; changing it would send
    // the value under another key.
    static constexpr const char* LOAD_DURATION_MILLISECONDS = "load_duration_mili";
    static constexpr const char* RATING_VALUE = "rating";

    // Throws ArgumentNullException("analytics") without a sink.
    explicit AppAnalytics(std::shared_ptr<IAnalytics> sink);

    // Chrono converts other duration units implicitly, so passing std::chrono::seconds(2) arrives
    // as 2000 ms.
    void LogInstall(InternetStatus deviceStatus, bool resumedApp,
                    std::chrono::duration<double, std::milli> loadingTime) override;
    void LogRating(RatingValue ratingOption) override;
    void LogSessionStart(InternetStatus deviceStatus, bool resumedApp,
                         std::chrono::duration<double, std::milli> loadingTime) override;

    // "rate", "later", "never".
    static std::string RatingName(RatingValue value);

private:
    void SendAppEvent(const char* name, InternetStatus deviceStatus, bool resumedApp,
                      std::chrono::duration<double, std::milli> loadingTime);

    // Non-null once the constructor has returned, which is why the log methods use it unchecked.
    std::shared_ptr<IAnalytics> analytics;
};

}  // namespace KVKit
