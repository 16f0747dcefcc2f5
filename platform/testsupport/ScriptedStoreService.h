#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreService.h"

namespace Platform::Testing {

// A store the test plays: it knows the products the test puts in Catalogue, starts at once
// (or fails to, or waits for Start), records every purchase sheet opened, and delivers, cancels
// or fails a purchase when the test says so. Each delivery's answer is kept: Complete ones are
// confirmed, Pending ones stay until ConfirmPendingPurchase. Delivering a product gives it a
// receipt; Restore replays every product with a receipt.
class ScriptedStoreService : public IStoreService, public IStoreController, public IExtensionProvider {
public:
    enum class Start { AtOnce, Fail, Held };

    // Adds a purchasable product with a price.
    StoreProduct& Add(const std::string& id, StoreProductType type, const std::string& price = "1,99 €",
                      double amount = 1.99, const std::string& currency = "EUR") {
        auto& product = Catalogue[id];
        product.Id = id;
        product.Type = type;
        product.metadata = {price, currency, amount};
        product.availableToPurchase = true;
        return product;
    }

    // IStoreService
    void Initialize(IStoreListener& storeListener, const ConfigurationBuilder& configuration) override {
        listener = &storeListener;
        Registered = configuration.Products;
        ModuleStoreName = configuration.Module.StoreName;
        ++Initializations;
        if (StartMode == Start::AtOnce) listener->OnInitialized(*this, *this);
        if (StartMode == Start::Fail) listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    }
    // Ends a held start.
    void FinishStart() {
        if (listener) listener->OnInitialized(*this, *this);
    }

    // IStoreController
    std::optional<StoreProduct> GetProduct(const std::string& id) const override {
        const auto it = Catalogue.find(id);
        if (it == Catalogue.end()) return std::nullopt;
        return it->second;
    }
    void InitiatePurchase(const std::string& id) override { PurchaseSheets.push_back(id); }
    void ConfirmPendingPurchase(const std::string& id) override {
        const auto it = std::find(Pending.begin(), Pending.end(), id);
        if (it == Pending.end()) return;
        Pending.erase(it);
        Confirmed.push_back(id);
    }

    // IExtensionProvider
    void RestoreTransactions(std::function<void(bool)> onRestored) override {
        ++Restores;
        for (const auto& [id, product] : Catalogue)
            if (product.hasReceipt) Answer(ProductOrBare(id));
        if (onRestored) onRestored(RestoreSucceeds);
    }

    // ---- the test's moves ----
    // The store's answer that the purchase went through: the listener is asked to process it.
    PurchaseProcessingResult Deliver(const std::string& id) {
        auto& product = ProductOrBare(id);
        product.hasReceipt = true;
        product.receipt = "receipt-" + id + "-" + std::to_string(++receipts_);
        return Answer(product);
    }
    // The same purchase once more, with the receipt it was delivered with (a store replaying it).
    PurchaseProcessingResult Replay(const std::string& id) { return Answer(ProductOrBare(id)); }
    void Cancel(const std::string& id) { Fail(id, PurchaseFailureReason::UserCancelled); }
    void Fail(const std::string& id, PurchaseFailureReason reason) {
        if (listener) listener->OnPurchaseFailed(ProductOrBare(id), reason);
    }

    Start StartMode = Start::AtOnce;
    bool RestoreSucceeds = true;
    std::map<std::string, StoreProduct> Catalogue;
    std::vector<ProductDefinition> Registered;
    std::string ModuleStoreName;
    std::vector<std::string> PurchaseSheets;
    std::vector<std::string> Confirmed;  // answered Complete, or confirmed later
    std::vector<std::string> Pending;    // answered Pending and not confirmed since
    int Initializations = 0;
    int Restores = 0;
    IStoreListener* listener = nullptr;

private:
    StoreProduct& ProductOrBare(const std::string& id) {
        auto& product = Catalogue[id];
        product.Id = id;
        return product;
    }
    PurchaseProcessingResult Answer(const StoreProduct& product) {
        if (!listener) return PurchaseProcessingResult::Pending;
        const auto result = listener->ProcessPurchase(product);
        (result == PurchaseProcessingResult::Complete ? Confirmed : Pending).push_back(product.Id);
        return result;
    }
    int receipts_ = 0;
};

}  // namespace Platform::Testing
