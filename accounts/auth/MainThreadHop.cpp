/*
 * Runs work on the main thread and starts delayed callbacks, each with a fallback for when the
 * framework refuses, and masks secrets in text.
 */
#include "accounts/auth/MainThreadHop.h"

#include "framework/async/MainLoopDispatcher.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/time/KVTimer.h"

namespace Quintara::Accounts {

void RunOnMainThread(std::function<void()> action) {
    try {
        KVKit::MainLoopDispatcher::Enqueue(action);
    } catch (const KVKit::InvalidOperationException&) {
        action();
    }
}

std::string Redact(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    static const std::string mask = "***";
    // The search goes on behind the inserted mask, so a secret such as "*" cannot match inside its
    // own replacement and keep the loop running forever.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + mask.size()))
        text.replace(at, secret.size(), mask);
    return text;
}

void StartTimeLimit(double seconds, std::function<void()> onExpired) {
    try {
        KVKit::KVTimer::RunWithDelay(static_cast<float>(seconds), std::move(onExpired), 1);
    } catch (const KVKit::InvalidOperationException&) {
        // No lifecycle manager (the app is gone): nothing is left to wait for the answer.
    }
}

}  // namespace Quintara::Accounts
