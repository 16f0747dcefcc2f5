#pragma once

namespace Quintara::Accounts {

// Path pieces of the game-services backend's authentication routes.
struct KVAuthConsts {
    static constexpr const char* CURRENT_API_VERSION = "v3";
    static constexpr const char* AUTH_SERVICE = "/auth/v3/users";
    static constexpr const char* ACTION_LOGIN_FACEBOOK = "/actions/facebook/login";
    static constexpr const char* ACTION_LOGIN_APPLE = "/actions/apple/login";
    static constexpr const char* ACTION_LOGIN_GAME = "/actions/game-login";
};

}  // namespace Quintara::Accounts
