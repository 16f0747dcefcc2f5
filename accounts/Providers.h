#pragma once

namespace Quintara::Accounts {

// The login providers a player can be signed in with.
enum class Providers {
    None = 0,
    Facebook = 1,  // the social network
    Firebase = 2,  // the anonymous installation login at the hosted backend
    Apple = 3,     // Sign in with Apple
};

}  // namespace Quintara::Accounts
