#pragma once
#include <functional>

#include "accounts/IKVLogin.h"
#include "engine/core/Routine.h"
#include "framework/app/KVSingleton.h"

namespace Quintara::Login {

// Starts a login after a wait that doubles with every finished attempt (0 s first, then 2, 4, 8,
// 16, 32 and 60 s at most, in real time), and counts the attempts: a success starts the count
// again; the attempt that reaches the limit is not reported, logs the error and starts the count
// again. It never starts an attempt by itself. Kept across scenes.
class ExponentialLoginRetry : public KVKit::KVSingleton<ExponentialLoginRetry> {
public:
    static constexpr int BackoffTime = 60;
    static constexpr int DefaultMaxRetries = 10;
    // (result callback, provider), as IKVLogin::Login.
    using LoginFunction = std::function<void(Accounts::IKVLoginResult, Accounts::Providers)>;

    void SetMaxRetries(int max) { maxRetries = max; }
    void Run(LoginFunction loginFunction, Accounts::IKVLoginResult callback, Accounts::Providers provider);
    Engine::Routine DoRun(LoginFunction loginFunction, Accounts::IKVLoginResult callback, Accounts::Providers provider);

    int Retries() const { return retries; }
    int MaxRetries() const { return maxRetries; }
    // The wait before the next attempt, in seconds.
    double NextWait() const;

private:
    int maxRetries = DefaultMaxRetries;  // negative: no limit
    int retries = 0;
};

}  // namespace Quintara::Login
