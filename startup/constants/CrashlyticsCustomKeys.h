#pragma once
#include <string>

namespace Quintara::Constants {

// Crash-report custom keys.
struct CrashlyticsCustomKeys {
    CrashlyticsCustomKeys() = delete;

    static inline const std::string LoggedInFB = "LoggedInFB";
};

}  // namespace Quintara::Constants
