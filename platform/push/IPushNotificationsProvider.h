#pragma once
#include <functional>
#include <map>
#include <string>

namespace Platform {

// Where the device's push token comes from. Listeners are added with a token that removes them.
class IPushNotificationsProvider {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::map<std::string, std::string>& message)>;

    virtual ~IPushNotificationsProvider() = default;

    virtual void Initialize() = 0;
    virtual int AddTokenReceived(TokenHandler handler) = 0;
    virtual void RemoveTokenReceived(int token) = 0;
    virtual int AddMessageReceived(MessageHandler handler) = 0;
    virtual void RemoveMessageReceived(int token) = 0;
};

}  // namespace Platform
