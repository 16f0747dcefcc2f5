/*
 * Stands in for the push service: listeners register under a number, and ReportToken calls them
 * all in order of registration. Message listeners are ignored.
 */
#pragma once
#include <map>
#include <string>

#include "platform/push/IPushNotificationsProvider.h"

namespace Platform::Testing {

// A push provider whose tokens the test hands out with ReportToken.
class ScriptedPushProvider : public IPushNotificationsProvider {
public:
    int initializeCount = 0;

    void Initialize() override { ++initializeCount; }
    int AddTokenReceived(TokenHandler handler) override {
        handlers_[next_] = std::move(handler);
        // Numbers start at 1 and are not reused, so an old one cannot remove a later listener.
        return next_++;
    }
    void RemoveTokenReceived(int token) override { handlers_.erase(token); }
    int AddMessageReceived(MessageHandler) override { return 0; }
    void RemoveMessageReceived(int) override {}

    void ReportToken(const std::string& token) {
        // Works on a copy, so a handler may add or remove listeners while it runs; such changes
        // count from the next report.
        auto handlers = handlers_;
        for (const auto& [id, handler] : handlers) handler(token);
    }
    int ListenerCount() const { return static_cast<int>(handlers_.size()); }

private:
    std::map<int, TokenHandler> handlers_;
    int next_ = 1;
};

}  // namespace Platform::Testing
