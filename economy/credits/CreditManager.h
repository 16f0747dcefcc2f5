#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/analytics/IShopAnalytics.h"
#include "economy/credits/ICredits.h"
#include "economy/credits/KVCreditConfig.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "framework/time/ITimerFactory.h"
#include "persistence/json/IKVObjectSerializer.h"

namespace Quintara::Economy {

// The shop library's ledger of credits. Starting amounts come from the configuration assets, then
// the remote defaults, then the saved amounts, each overwriting the one before; the amounts are
// saved under PERSISTENT_CREDITS_KEY 10 seconds after the first unsaved change, on pause and focus
// loss, on demand and at shutdown. Main thread only.
class CreditManager : public ICredits, public IDevCredits, public KVKit::IKVAppComponent {
public:
    using ConfigFunction = std::function<std::vector<KVCreditConfig>()>;

    static constexpr const char* CREDITS_PATH = "KVShop";
    static constexpr const char* PERSISTENT_CREDITS_KEY = "_KVCreditManager";
    static constexpr float PERSIST_DELAY_IN_SECONDS = 10.0f;
    // The one remote key of the default credits (the constant table's).
    static const std::string& REMOTE_CONFIG_CREDITS_KEY();
    // The credit configuration assets: every ".json" file of the resources folder CREDITS_PATH,
    // in file-name order, each one KVCreditConfig; a file that cannot be read is logged and skipped.
    static std::vector<KVCreditConfig> LoadConfigAssets();

    // Without a remote configuration there are no remote defaults; a null analytics is refused
    // (ArgumentNullException); an absent configuration function means LoadConfigAssets.
    CreditManager(Persistence::IKVObjectSerializer& objectSerializer, KVKit::IRemoteConfig* remote,
                  KVKit::ITimerFactory& timers, std::shared_ptr<IShopAnalytics> analytics,
                  ConfigFunction getCreditConfigOverrideFunction = nullptr);

    // Every credit name the configuration has declared while the process lives.
    static const std::set<std::string>& ValidCreditNames() { return validCreditNames_; }
    static void ResetForTesting() { validCreditNames_.clear(); }

    // IDevCredits
    void LoadDefaultConfigs() override;
    void LoadDefaultCreditValue(const std::string& creditName) override;
    void LoadAndWriteDatabaseValues() override;

    // ICredits
    void ForcePersist() override;
    std::vector<std::string> CreditKeys() const override;
    double GetCreditValue(const std::string& creditName) const override;
    void AddCredits(const std::string& creditName, double value, const std::string& source) override;
    void AddCredits(const CreditMap& credits, const std::string& placement) override;
    void SubtractCredits(const std::string& creditName, double value, const std::string& source) override;
    void SubtractCredits(const CreditMap& credits, const std::string& placement) override;
    void SetCredits(const std::string& creditName, double value, const std::string& placement) override;
    bool ExchangeCredits(const CreditMap& toSpend, const CreditMap& toReceive, const std::string& source) override;
    bool PlayerHasCredits(const CreditMap* credits) const override;

    // IKVAppComponent
    void Initialize() override;
    void Shutdown() override;
    void NotifyAppPause() override { Persist(); }
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override { Persist(); }
    bool Initialized() const override { return initialized_; }

    // Whether the saved amounts hold the credit (whatever its amount).
    bool HasSavedValue(const std::string& creditName);
    bool HasDirtyData() const { return timer_ && timer_->IsActive(); }

private:
    std::vector<KVCreditConfig> LoadCreditConfig();
    void AppendCredit(const std::string& name, double value);
    void AppendCredits(const CreditMap* credits);
    void LoadAndWriteLocalDefaultValues();
    void LoadAndOverwriteWithRemoteDefaultValues();
    void MakeDirty();
    void SerializeAndSaveData();
    void Persist();
    double HeldOrThrow(const std::string& creditName) const;
    void ExchangeCreditsOp(const std::string& creditName, double delta, const std::string& source,
                           const std::string& transactionId);
    void AddCreditsOp(const std::string& creditName, double value, const std::string& source,
                      const std::string& transactionId);
    void SubtractCreditsOp(const std::string& creditName, double value, const std::string& source,
                           const std::string& transactionId);

    static inline std::set<std::string> validCreditNames_;

    Persistence::IKVObjectSerializer& serializer_;
    KVKit::IRemoteConfig* remoteConfig_;  // the framework's handler, living for the app
    KVKit::ITimerFactory& timerFactory_;
    std::shared_ptr<IShopAnalytics> shopAnalytics_;
    ConfigFunction getCreditConfigFunction_;
    CreditMap playerCredits_;
    std::shared_ptr<KVKit::ITimer> timer_;
    bool initialized_ = false;
};

}  // namespace Quintara::Economy
