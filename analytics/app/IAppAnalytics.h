#pragma once
#include <chrono>

#include "framework/net/InternetStatus.h"

namespace KVKit {

// The player's answer to the rate-the-app prompt.
enum class RatingValue { Rate = 0, Later = 1, Never = 2 };

// The app-level events of the framework: a new installation, a session start, a rating answer.
class IAppAnalytics {
public:
    virtual ~IAppAnalytics() = default;
    virtual void LogInstall(InternetStatus deviceStatus, bool resumedApp,
                            std::chrono::duration<double, std::milli> loadingTime) = 0;
    virtual void LogRating(RatingValue ratingOption) = 0;
    virtual void LogSessionStart(InternetStatus deviceStatus, bool resumedApp,
                                 std::chrono::duration<double, std::milli> loadingTime) = 0;
};

}  // namespace KVKit
