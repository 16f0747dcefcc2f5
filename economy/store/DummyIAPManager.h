#pragma once
#include <memory>
#include <string>
#include <vector>

#include "economy/store/IIAPManager.h"
#include "framework/time/ITimerFactory.h"

namespace Quintara::Economy {

// A store that grants every purchase two seconds after it was asked, without payment. The game
// never creates it (the factory always makes the real store purchase manager); it stays for a
// developer who wires it by hand.
class DummyIAPManager : public IIAPManagerComponent {
public:
    static constexpr const char* PRICE = "Veltr$ 13.37";
    static constexpr float DELIVERY_SECONDS = 2.0f;

    explicit DummyIAPManager(KVKit::ITimerFactory& timers) : timers_(timers) {}
    ~DummyIAPManager() override;

    std::string GetProductLocalizedPrice(const KVProduct&) override { return PRICE; }
    bool IsProductAvailable(const KVProduct&) override { return true; }
    void RestorePurchases(std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    // Several purchases may run at once; none fails.
    void BuyProduct(const std::string& productName) override;
    void InitializeProducts(const std::vector<std::shared_ptr<KVProductProtected>>&) override {}
    std::optional<Platform::StoreProduct> GetNativeProduct(const KVProduct&) override { return std::nullopt; }
    bool StoreInitialized() const override { return true; }
    bool TimeoutInitializing() const override { return false; }

    void Initialize() override {}
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

private:
    KVKit::ITimerFactory& timers_;
    std::vector<std::shared_ptr<KVKit::ITimer>> deliveries_;
};

}  // namespace Quintara::Economy
