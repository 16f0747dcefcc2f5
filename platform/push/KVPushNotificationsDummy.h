#pragma once
#include <map>

#include "platform/push/IPushNotificationsProvider.h"

namespace Platform {

// The provider of a build without a push service: Initialize reports the empty token once to
// the listeners attached by then; no message ever comes.
class KVPushNotificationsDummy : public IPushNotificationsProvider {
public:
    void Initialize() override;
    int AddTokenReceived(TokenHandler handler) override;
    void RemoveTokenReceived(int token) override;
    int AddMessageReceived(MessageHandler handler) override;
    void RemoveMessageReceived(int token) override;

private:
    std::map<int, TokenHandler> tokenHandlers_;
    int nextToken_ = 1;
};

}  // namespace Platform
