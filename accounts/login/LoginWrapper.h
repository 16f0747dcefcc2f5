#pragma once
#include <string>

#include "accounts/Providers.h"

namespace Quintara::Login {

// The retried logins that the analytics user-id setter schedules while there is no game user id.
struct LoginWrapper {
    // The anonymous installation login through the retry object.
    static void FirebaseRetryableLogin();
    static void FacebookRetryableLogin();
    // Success reads the game user id again; a failure goes to the engine's error log.
    static void OnLogin(bool success, const std::string& message, Accounts::Providers provider);
};

}  // namespace Quintara::Login
