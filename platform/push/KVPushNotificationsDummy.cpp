/*
 * Keeps token listeners in a map keyed by their removal number and calls them synchronously from
 * Initialize.
 */
#include "platform/push/KVPushNotificationsDummy.h"

#include <vector>

namespace Platform {

void KVPushNotificationsDummy::Initialize() {
    // Handlers are copied first because one may add or remove listeners, which could invalidate
    // the map iteration.
    std::vector<TokenHandler> handlers;
    for (const auto& [token, handler] : tokenHandlers_) handlers.push_back(handler);
    for (const auto& handler : handlers) handler("");
}

int KVPushNotificationsDummy::AddTokenReceived(TokenHandler handler) {
    const int token = nextToken_++;
    tokenHandlers_[token] = std::move(handler);
    return token;
}

void KVPushNotificationsDummy::RemoveTokenReceived(int token) { tokenHandlers_.erase(token); }

// Numbering starts at 1, so 0 matches no token listener.
int KVPushNotificationsDummy::AddMessageReceived(MessageHandler) { return 0; }

void KVPushNotificationsDummy::RemoveMessageReceived(int) {}

}  // namespace Platform
