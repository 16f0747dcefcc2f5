#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/IAnalyticsSystem.h"
#include "analytics/senders/KVAnalyticsSingular.h"
#include "framework/analytics/AnalyticsParameter.h"
#include "framework/analytics/IAnalytics.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "platform/store/StoreService.h"

namespace Quintara::Analytics {

// The analytics facade every subsystem sends to. It accepts events, user properties, screens and
// purchases and delivers them to no service in this edition; a recorder, when plugged in, keeps
// what it was handed. It lives once for the app (Instance).
class KVAnalytics : public KVKit::IAnalytics, public KVKit::IUserPropertyManager {
public:
    static constexpr const char* FACEBOOK_ANALYTICS_PLATFORM = "Facebook";
    static constexpr const char* FIREBASE_ANALYTICS_PLATFORM = "Firebase";
    static constexpr const char* APPS_FLYER_ANALYTICS_PLATFORM = "AppsFlyer";

    // The single facade, created on first use.
    static KVAnalytics& Instance();
    static std::shared_ptr<KVAnalytics> SharedInstance();
    // Ends the facade as when its object is destroyed; the next Instance() creates a new one.
    static void DestroyInstance();
    const std::string& Name() const { return name_; }

    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void IncrementUserProperty(const std::string& propertyName, int increment) override;
    void SendEvent(const std::string& eventName,
                   const std::vector<KVKit::AnalyticsParameter>& eventParameters) override;
    virtual void SetDefaultPlatforms(const std::vector<std::string>& platforms);
    virtual void SendEvent(const std::string& eventName, const std::vector<KVKit::AnalyticsParameter>& eventParameters,
                           const std::vector<std::string>& platforms);
    virtual void SetScreen(const std::string& screenName);
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue,
                                 const std::vector<std::string>& platforms);
    virtual void LogPurchase(const std::string& purchaseID, float currencyAmount, const std::string& currencyCode);
    // A processed store purchase with its store record: recorded as a purchase of the product's
    // id, price and currency, with "transaction_id", "product_from_restore" and "valid".
    virtual void LogPurchase(bool valid, const Platform::StoreProduct& product, const std::string& transactionId,
                             bool productFromRestore);

    // Fills the registry with the Facebook, Firebase and AppsFlyer adapters and starts the
    // attribution sender (over the given SDK; none: the platform's own); nothing calls it in this edition.
    void Initialize(std::shared_ptr<Platform::IAttributionSdk> attributionSdk = nullptr);
    // Registers and initialises a system; a platform name already registered is refused (ArgumentException).
    void AddSystem(const std::string& key, std::shared_ptr<IAnalyticsSystem> system, bool addToDefault);
    // Hands the user id to every registered system, in registration order, then to the attribution sender.
    void SetUserId(const std::string& userId);
    // The event to the attribution sender, its parameters as a map from key to value; nothing
    // before Initialize. A key given twice is refused (ArgumentException) and nothing is sent.
    void SendSingularEvent(const std::string& eventName, const std::vector<KVKit::AnalyticsParameter>& eventParameters);
    // The attribution sender, null until Initialize.
    const std::shared_ptr<KVAnalyticsSingular>& Singular() const { return singular_; }

    const std::vector<std::string>& DefaultPlatforms() const { return defaultPlatforms_; }
    const std::vector<std::pair<std::string, std::shared_ptr<IAnalyticsSystem>>>& AnalyticsSystems() const {
        return analyticsSystems_;
    }

    // Plugs in (or, with null, removes) the recorder that keeps what the facade is handed.
    void SetRecorder(std::shared_ptr<AnalyticsRecorder> recorder) { recorder_ = std::move(recorder); }

    // "[name:" then one "\n    key: value," line per parameter (last comma dropped), then "]".
    static std::string CreateEventLogString(const std::string& eventName,
                                            const std::vector<KVKit::AnalyticsParameter>& eventParameters);
    // Device identifier, local date-time "MM/dd/yyyy HH:mm:ss", then 10 random letters or digits.
    static std::string GenerateUniqueString();
    // Where the device identifier comes from (the engine's device identifier unless replaced; null restores it).
    static void SetDeviceIdentifierProvider(std::function<std::string()> provider);

private:
    void Record(AnalyticsRecorder::Record record);

    std::string name_ = "KVAnalytics";
    std::vector<std::string> defaultPlatforms_;
    std::vector<std::pair<std::string, std::shared_ptr<IAnalyticsSystem>>> analyticsSystems_;
    std::shared_ptr<KVAnalyticsSingular> singular_;
    std::shared_ptr<AnalyticsRecorder> recorder_;
};

}  // namespace Quintara::Analytics
