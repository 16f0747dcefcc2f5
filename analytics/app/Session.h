#pragma once
#include <memory>
#include <optional>

#include "analytics/app/IAppAnalytics.h"
#include "analytics/app/ISession.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/time/DateTime.h"
#include "framework/time/ITimeService.h"

namespace KVKit {

// The framework's session module. The first session starts when the module is initialised; a
// return to the front after more than sessionIntervalInSeconds in the background (or unfocused)
// starts another. Each start is reported, counted in "cumulative_sessions" and raised as
// SessionStart.
class Session : public IKVAppComponent, public ISession {
public:
    static constexpr const char* CUMULATIVE_SESSION_USER_PROPERTY = "cumulative_sessions";

    // Throws ArgumentNullException naming "timeService", "userPropertyManager" or "appAnalytics".
    Session(int inactiveIntervalInSeconds, std::shared_ptr<ITimeService> clock,
            std::shared_ptr<IUserPropertyManager> properties, std::shared_ptr<IAppAnalytics> analytics);

    Event<>& SessionStart() override { return sessionStart_; }

    void Initialize() override { OnSessionStart(); }
    void Shutdown() override {}
    void NotifyAppPause() override { MarkSessionTime(); }
    void NotifyAppResume() override { VerifySessionCondition(); }
    void NotifyGotFocus() override { VerifySessionCondition(); }
    void NotifyLostFocus() override { MarkSessionTime(); }
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    const std::optional<DateTime>& LastMarkedSessionTime() const { return lastMarkedSessionTime; }

private:
    void MarkSessionTime();
    void VerifySessionCondition();
    void OnSessionStart();

    int sessionIntervalInSeconds;
    std::shared_ptr<ITimeService> timeService;
    std::shared_ptr<IUserPropertyManager> userPropertyManager;
    std::shared_ptr<IAppAnalytics> appAnalytics;
    std::optional<DateTime> lastMarkedSessionTime;
    Event<> sessionStart_;
};

// Builds the session module over the analytics facade's user properties.
class SessionFactory {
public:
    // Without a time service the system clock's is used.
    static std::shared_ptr<Session> Create(int inactiveIntervalSession, std::shared_ptr<IAppAnalytics> appAnalytics,
                                           std::shared_ptr<ITimeService> timeService = nullptr);
};

}  // namespace KVKit
