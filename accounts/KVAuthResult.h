#pragma once
#include <functional>
#include <string>

#include "accounts/Providers.h"

namespace Quintara::Accounts {

// The answer of an id-token fetch.
class KVAuthResult {
public:
    KVAuthResult(bool success, std::string message, std::string token, std::string userId, Providers providerId)
        : Success(success),
          Message(std::move(message)),
          Token(std::move(token)),
          UserId(std::move(userId)),
          ProviderId(providerId) {}

    bool Success;
    std::string Message;   // empty on success, the error text on failure
    std::string Token;     // the id token, empty on failure
    std::string UserId;    // whose token it is, empty on failure
    Providers ProviderId;  // the provider the caller named

    // "[KVAuthResult: success=…, message=…, token=…, userId=…]" with the token and the user id
    // masked: the text form may be logged.
    std::string ToString() const {
        return std::string("[KVAuthResult: success=") + (Success ? "True" : "False") + ", message=" + Message +
               ", token=" + MASK + ", userId=" + MASK + "]";
    }
    static constexpr const char* MASK = "***";
};

// Receives one KVAuthResult.
using IKVAuthResult = std::function<void(const KVAuthResult&)>;

}  // namespace Quintara::Accounts
