#pragma once
#include <functional>
#include <string>

namespace KVKit {

// Hands the game user id to analytics and crash reports, and schedules a retried anonymous login
// while there is none. Main thread only.
class InfoSetter {
public:
    static constexpr const char* USER_ID_PROPERTY = "user_id";
    static constexpr const char* LOGGED_IN_FB_KEY = "LoggedInFB";
    static constexpr const char* NO_USER_ID_MESSAGE = "[Analytics.UserId] Couldn't retrieve non-empty userId.";
    static constexpr const char* USER_ID_MESSAGE = "[Analytics.UserId] Retrieved non-empty userId.";
    static constexpr const char* NO_LOGOUT_MESSAGE =
        "[Analytics.UserId] No login module to log the game user out; the login is not retried.";

    // What the setter reaches outside the framework, wired by the app. Any member may be empty:
    // an empty reader answers "no id" / "not logged in", an empty sink receives nothing.
    struct Services {
        // The authentication module's game user id; empty when there is none.
        std::function<std::string()> GameUserId;
        // Whether the login orchestrator reports a social-network login.
        std::function<bool()> IsLoggedIntoSocial;
        // Logs the game user out of the hosted backend; the argument runs when the logout has
        // finished, whatever its outcome.
        std::function<void(std::function<void()> finished)> LogoutBackendUser;
        // Starts the retried anonymous backend login (its success reads the id again).
        std::function<void()> RetryableLogin;
        // The counter of attempts to read a non-empty id.
        std::function<void()> AddTry;
        std::function<void()> ResetTries;
        // The analytics user properties (the facade's default platforms).
        std::function<void(const std::string& name, const std::string& value)> SetUserProperty;
        // The user id sinks of the hosted backend's analytics, the crash reporter and the marketing SDK.
        std::function<void(const std::string& userId)> SetAnalyticsUserId;
        std::function<void(const std::string& userId)> SetCrashReportUserId;
        std::function<void(const std::string& userId)> SetMarketingUserId;
        // A custom key of the crash reporter.
        std::function<void(const std::string& key, const std::string& value)> SetCrashReportCustomKey;
    };

    // Replaces the services (an empty Services disconnects everything).
    static void SetServices(Services services);

    // Reads the game user id. None: logs, counts a try, leaves the ids unchanged and answers false.
    // Otherwise: logs, sets the "user_id" property, hands the id to the three sinks, resets the
    // tries and answers true. Either way the crash reporter's "LoggedInFB" becomes "True" or "False".
    static bool TryUpdate();
    // TryUpdate; when it fails, logs the game user out of the backend and then starts the retried login.
    static void UpdateOrRescheduleLogin();

private:
    static inline Services services_;
};

}  // namespace KVKit
