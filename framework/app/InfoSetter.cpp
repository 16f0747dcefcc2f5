#include "framework/app/InfoSetter.h"

#include <utility>

#include "framework/log/KVDebug.h"

namespace KVKit {

void InfoSetter::SetServices(Services services) { services_ = std::move(services); }

bool InfoSetter::TryUpdate() {
    // Copied, so that a sink that rewires the services cannot pull them from under this call.
    const Services services = services_;
    const std::string userId = services.GameUserId ? services.GameUserId() : std::string();
    bool updated = false;
    if (userId.empty()) {
        KVDebug::Log(NO_USER_ID_MESSAGE);
        if (services.AddTry) services.AddTry();
    } else {
        KVDebug::Log(USER_ID_MESSAGE);
        if (services.SetUserProperty) services.SetUserProperty(USER_ID_PROPERTY, userId);
        if (services.SetAnalyticsUserId) services.SetAnalyticsUserId(userId);
        if (services.SetCrashReportUserId) services.SetCrashReportUserId(userId);
        if (services.SetMarketingUserId) services.SetMarketingUserId(userId);
        if (services.ResetTries) services.ResetTries();
        updated = true;
    }
    const bool social = services.IsLoggedIntoSocial && services.IsLoggedIntoSocial();
    if (services.SetCrashReportCustomKey) services.SetCrashReportCustomKey(LOGGED_IN_FB_KEY, social ? "True" : "False");
    return updated;
}

void InfoSetter::UpdateOrRescheduleLogin() {
    if (TryUpdate()) return;
    const Services services = services_;
    if (!services.LogoutBackendUser) {
        KVDebug::LogWarning(NO_LOGOUT_MESSAGE);
        return;
    }
    // The retry is looked up when the logout answers: the services may have been rewired meanwhile.
    services.LogoutBackendUser([] {
        if (auto retry = services_.RetryableLogin) retry();
    });
}

}  // namespace KVKit
