#pragma once
#include <optional>
#include <string>

#include "accounts/Providers.h"
#include "framework/async/Task.h"

namespace Quintara::Login {

// The game's social-network and Apple login as tasks of bool, one at a time.
class ISocialLoginProvider {
public:
    virtual ~ISocialLoginProvider() = default;
    virtual bool IsValidIOSVersion() const = 0;
    virtual std::optional<Accounts::Providers> LoggedInProvider() const = 0;
    virtual void SetLoggedInProvider(std::optional<Accounts::Providers> provider) = 0;
    virtual KVKit::Task<bool> FacebookLogin() = 0;   // logged in
    virtual KVKit::Task<bool> FacebookLogout() = 0;  // logged out
    virtual KVKit::Task<bool> AppleLogin() = 0;
    virtual KVKit::Task<bool> AppleLogout() = 0;
    virtual KVKit::Task<bool> Logout() = 0;
    // False in this edition.
    virtual bool IsLoggedIn() const = 0;
    // None in this edition.
    virtual std::optional<std::string> GetUserName() const = 0;
};

}  // namespace Quintara::Login
