#pragma once

namespace Quintara::Accounts {

// The login providers a player can be signed in with.
enum class Providers {
    None = 0,
    Facebook = 1,  // the social network
    Firebase = 2,  // the anonymous installation login at the hosted backend
    Apple = 3,     // Sign in with Apple
};

// "None", "Facebook", "Firebase" or "Apple".
inline const char* ProviderName(Providers provider) {
    switch (provider) {
        case Providers::Facebook:
            return "Facebook";
        case Providers::Firebase:
            return "Firebase";
        case Providers::Apple:
            return "Apple";
        case Providers::None:
            break;
    }
    return "None";
}

}  // namespace Quintara::Accounts
