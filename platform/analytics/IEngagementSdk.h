#pragma once
#include <map>
#include <optional>
#include <string>

namespace Platform {

// What the engagement SDK calls back when it shows an in-app message.
class IEngagementInAppMessageListener {
public:
    virtual ~IEngagementInAppMessageListener() = default;
    virtual void OnShow(const std::string& messageFormat) = 0;
    virtual void OnShowing(const std::string& messageFormat) = 0;
    virtual void OnDismiss(const std::string& messageFormat) = 0;
};

// What the engagement SDK calls back when a custom button of a message is pressed.
class IEngagementCustomButtonListener {
public:
    virtual ~IEngagementCustomButtonListener() = default;
    virtual void OnAction(const std::string& customAction) = 0;
};

struct EngagementConfig {
    bool pushNotificationsEnabled = false;
    bool conversationsEnabled = false;
    bool autoDownloadCampaignsAndResources = false;
    IEngagementInAppMessageListener* inAppMessageListener = nullptr;
    IEngagementCustomButtonListener* customButtonListener = nullptr;
    std::string androidNotificationIcon, androidMaterialIcon, androidLargeIcon;
    std::string androidAccentColor;
};

// The engagement-and-messaging SDK. A payload value may be missing.
class IEngagementSdk {
public:
    using Payload = std::map<std::string, std::optional<std::string>>;

    virtual ~IEngagementSdk() = default;
    virtual void SetFlushEventsOnQuit(bool flush) = 0;
    virtual void Init(int appId, const std::string& apiKey, const EngagementConfig& config) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void NamedEvent(const std::string& name, const Payload& payload) = 0;
    virtual void UserUpdate(const std::map<std::string, std::string>& attributes) = 0;
    virtual void IapGooglePlay(const std::string& productId, double price, const std::string& currency,
                               const std::string& purchaseData, const std::string& dataSignature) = 0;
};

}  // namespace Platform
