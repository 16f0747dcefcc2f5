/*
 * Delays each login by a wait taken from the attempt count, then gives the login function a
 * wrapped callback that updates that count. Run starts DoRun as a routine, and DoRun fixes the
 * wait from NextWait before it suspends. The count moves only when an answer arrives, not when the
 * attempt starts.
 */
#include "accounts/login/ExponentialLoginRetry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

namespace Quintara::Login {

double ExponentialLoginRetry::NextWait() const {
    if (retries <= 0) return 0.0;
    // One failure gives 2 s and five give 32 s; six give 64, cut to 60. The exponent stays bounded
    // even when a negative maxRetries lets the count keep growing.
    return std::min(static_cast<double>(BackoffTime), std::pow(2.0, std::min(retries, 30)));
}

void ExponentialLoginRetry::Run(LoginFunction loginFunction, Accounts::IKVLoginResult callback,
                                Accounts::Providers provider) {
    StartRoutine(DoRun(std::move(loginFunction), std::move(callback), provider));
}

Engine::Routine ExponentialLoginRetry::DoRun(LoginFunction loginFunction, Accounts::IKVLoginResult callback,
                                             Accounts::Providers provider) {
    const double wait = NextWait();
    if (wait > 0.0) co_await Engine::WaitForSecondsRealtime(static_cast<float>(wait));
    Engine::Ref<ExponentialLoginRetry> self(this);
    auto wrapped = [self, callback](bool success, const std::string& message, Accounts::Providers answered) {
        ExponentialLoginRetry* me = self.Get();
        if (!me) {
            if (callback) callback(success, message, answered);
            return;
        }
        me->retries += 1;
        // Success is tested before the limit, so a success on the last permitted attempt is still
        // reported.
        if (success) {
            me->retries = 0;
        } else if (me->maxRetries >= 0 && me->retries >= me->maxRetries) {
            Engine::Debug::LogError("[ExponentialRetry] Login failed exceeding max retries (" +
                                    std::to_string(me->maxRetries) + ")");
            me->retries = 0;
            return;
        }
        if (callback) callback(success, message, answered);
    };
    // An empty login function is answered as a failure, so it counts towards the limit too.
    if (loginFunction)
        loginFunction(wrapped, provider);
    else
        wrapped(false, "No login function", provider);
}

}  // namespace Quintara::Login
