/*
 * Passes shop queries and purchases on to whatever KVShop::Shop() returns at the time of the call,
 * with an empty or failed result when that is null. Store purchases meet in Buy, which records a
 * request in the static iapRequests_ list under a fresh GUID and only then calls the shop. The
 * delivery hooks set by Attach find that record by product name to pay a pack, and the store's
 * answer finds it again by GUID. The analytics post-processors look it up by the store's product
 * id, and the one for purchase events also erases it.
 */
#include "economy/shop/QuintaraShop.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <random>

#include "analytics/OnlyValidIapLifetime.h"
#include "economy/KVShop.h"
#include "economy/shop/KVProductExtension.h"
#include "economy/shop/ShopProductIds.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/store/ShopManager.h"
#include "engine/core/Debug.h"
#include "framework/app/KVApp.h"
#include "framework/errors/KVException.h"

namespace Quintara::Economy {

namespace {

// Only logs; the caller still has to return or call back with the failure itself.
void Refuse(const std::string& operation, const std::string& productName) {
    Engine::Debug::LogWarning("[QuintaraShop] " + operation + " " + productName + ": " + QuintaraShop::NotAvailable);
}

// A new GUID in the 8-4-4-4-12 form.
std::string NewGuid() {
    // Seeded once for the whole run; later calls continue the same sequence.
    static std::mt19937_64 random{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string guid;
    for (int i = 0; i < 32; ++i) {
        // The dashes go in before digits 8, 12, 16 and 20, so the result has 32 + 4 = 36
        // characters. All 32 digits are random, with no version digit set.
        if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
        guid += digits[random() % 16];
    }
    return guid;
}

// A refusal after which the store sends no late answer.
bool Final(IAPFailureReason reason) {
    switch (reason) {
        case IAPFailureReason::ProductUnavailable:
        case IAPFailureReason::SignatureInvalid:
        case IAPFailureReason::UserCancelled:
        case IAPFailureReason::PaymentDeclined:
        case IAPFailureReason::DuplicateTransaction:
            return true;
        // Other reasons, such as Unknown or PurchasingUnavailable, leave the request open, so that
        // a delivery arriving later still finds it and pays the amount asked for.
        default:
            return false;
    }
}

// The comparison is by content, since productId is a std::string and not a bare pointer.
bool IsPack(const std::string& productId) {
    for (const char* pack : {ShopProductIds::ScProduct1, ShopProductIds::ScProduct2, ShopProductIds::ScProduct3,
                             ShopProductIds::ScProduct4})
        if (productId == pack) return true;
    return false;
}

}  // namespace

// A source set through SetPackAmountSource replaces the remote record entirely, even when it
// returns 0. Negative amounts from either are raised to 0, so a delivery can't take coins away.
int QuintaraShop::ConfiguredPackAmount(const std::string& productId) {
    if (packAmountSource_) return std::max(0, packAmountSource_(productId));
    auto* remote = KVKit::KVApp::RemoteConfig();
    if (!remote) return 0;
    // With exceptions switched off, broken or empty text gives a discarded value; that is not an
    // object, so the check below turns it into 0.
    const auto json = nlohmann::json::parse(remote->GetValue(productId), nullptr, false);
    // The contains test has to come before the indexing, because operator[] on a const json must
    // not be given a missing key. Only a JSON integer counts: 500 is read, while "500" and 500.0
    // pay nothing.
    if (!json.is_object() || !json.contains("SoftCurrencyReward") || !json["SoftCurrencyReward"].is_number_integer())
        return 0;
    return std::max(0, json["SoftCurrencyReward"].get<int>());
}

void QuintaraShop::Attach(ShopManager& shop) {
    // The oldest open request of a delivered pack is paid with it; without one, a pack pays its
    // configured amount. A delivery that answers the purchase in progress leaves what it paid on
    // that purchase's request, and the answer carries it to the buyer.
    shop.SetDeliveryExtras(
        {[](const KVProductProtected& delivered, bool) {
             // This hook only reads. If it marked the request as granted, the second hook would no
             // longer find it and would report the configured amount instead.
             int amount = 0;
             if (const auto* request = OpenPackRequest(delivered.Name))
                 amount = request->SoftCurrency;
             else if (IsPack(delivered.Name))
                 amount = ConfiguredPackAmount(delivered.Name);
             // An amount of 0 gives an empty map rather than an entry of 0 coins.
             return amount > 0 ? ICredits::CreditMap{{CreditsNames::SoftCurrency, amount}} : ICredits::CreditMap{};
         },
         [](const KVProductProtected& delivered, bool fromRestore) {
             int paid = 0;
             if (auto* request = OpenPackRequest(delivered.Name)) {
                 // Takes the request out of OpenPackRequest's reach, so one request pays once.
                 // With open requests of 500 and 300 for a pack, the first delivery pays 500, the
                 // second 300, and a third the configured amount.
                 request->Granted = true;
                 paid = request->SoftCurrency;
             } else if (IsPack(delivered.Name)) {
                 paid = ConfiguredPackAmount(delivered.Name);
             }
             if (fromRestore) return;  // answers no purchase
             // The request paid and the request answered can differ. If a 500 pack timed out
             // unpaid and a 300 one is now waiting, the delivery pays the older 500, and the
             // waiting request's answer reports 500, which is what was really added.
             if (auto* buying = AwaitingAnswer(delivered.Name)) buying->AnswerGrant = paid;
         }});
}

bool QuintaraShop::IsInitialized() {
    // The local shared pointer keeps the shop alive until the call on it returns.
    const auto shop = KVShop::Shop();
    return shop && shop->IsInitialized();
}

std::vector<std::shared_ptr<KVProductProtected>> QuintaraShop::Products() {
    const auto shop = KVShop::Shop();
    return shop ? shop->Products() : std::vector<std::shared_ptr<KVProductProtected>>{};
}

std::vector<std::shared_ptr<KVProductProtected>> QuintaraShop::PurchasableProducts() {
    const auto shop = KVShop::Shop();
    return shop ? shop->PurchasableProducts() : std::vector<std::shared_ptr<KVProductProtected>>{};
}

std::vector<std::shared_ptr<KVProductProtected>> QuintaraShop::UnpurchasableProducts() {
    const auto shop = KVShop::Shop();
    return shop ? shop->UnpurchasableProducts() : std::vector<std::shared_ptr<KVProductProtected>>{};
}

std::vector<QuintaraShop::Listing> QuintaraShop::ListProducts(const std::vector<std::string>& productIds) {
    std::vector<Listing> listings;
    // An id the shop lacks is skipped and a repeated id is listed again, so positions in the
    // result need not match those in productIds.
    for (const auto& id : productIds)
        if (auto product = GetProduct(id))
            listings.push_back({product, KVProductExtension::LocalizationPrice(*product)});
    return listings;
}

bool QuintaraShop::BuyWithCredits(KVProductProtected& product, const KVProductPrice& paymentMethod) {
    const auto shop = KVShop::Shop();
    if (!shop) {
        Refuse("BuyWithCredits", product.Name);
        return false;
    }
    return shop->BuyWithCredits(product, paymentMethod);
}

std::shared_ptr<KVProductProtected> QuintaraShop::GetProduct(const std::string& productName) {
    const auto shop = KVShop::Shop();
    return shop ? shop->GetProduct(productName) : nullptr;
}

std::optional<std::string> QuintaraShop::GetProductPrice(const std::string& productName) {
    const auto product = GetProduct(productName);
    // Nothing means there is no such product, which callers can tell apart from a product whose
    // price text is empty.
    if (!product) return std::nullopt;
    return KVProductExtension::LocalizationPrice(*product);
}

bool QuintaraShop::IsProductAvailable(const std::string& productName) {
    const auto shop = KVShop::Shop();
    return shop && shop->IsProductAvailable(productName);
}

KVKit::Promise<void> QuintaraShop::RestorePurchases() {
    const auto shop = KVShop::Shop();
    if (!shop)
        return KVKit::Promise<void>::Rejected(KVKit::KVException(NotAvailable, KVKit::KVStatusCode::ERROR_OPERATION));
    return shop->RestorePurchases();
}

std::optional<Platform::StoreProduct> QuintaraShop::GetSubscriptionInfo(const std::string& name) {
    const auto shop = KVShop::Shop();
    return shop ? shop->GetSubscriptionInfo(name) : std::nullopt;
}

// An amount of 0 makes OpenPackRequest skip the request, so a pack bought this way is paid its
// configured amount.
void QuintaraShop::BuyWithIAP(const KVProduct& product, const PurchaseCallback& callback) { Buy(product, 0, callback); }

void QuintaraShop::BuySoftCurrencyPackWithIAP(const KVProduct& product, int amount, const PurchaseCallback& callback) {
    Buy(product, amount, callback);
}

void QuintaraShop::BuyWithIAP(const std::string& productName, const PurchaseCallback& callback) {
    BuySoftCurrencyPackWithIAP(productName, 0, callback);
}

void QuintaraShop::BuySoftCurrencyPackWithIAP(const std::string& productName, int amount,
                                              const PurchaseCallback& callback) {
    const auto shop = KVShop::Shop();
    const auto product = shop ? shop->GetProduct(productName) : nullptr;
    if (!product) {
        Refuse("BuyWithIAP", productName);
        // No request is recorded on this path. The reason tells the two cases apart:
        // ProductUnavailable when a shop exists but lacks the name, PurchasingUnavailable when
        // there is no shop.
        if (callback)
            callback({false, NotAvailable, productName, "",
                      shop ? IAPFailureReason::ProductUnavailable : IAPFailureReason::PurchasingUnavailable, 0});
        return;
    }
    Buy(*product, amount, callback);
}

// Scans from the front, so the oldest request wins. Answered is deliberately not tested: a buyer
// told of a timeout is still owed the pack. The pointer goes into the vector and is invalid after
// the next push_back or erase.
QuintaraShop::GenericIapRequest* QuintaraShop::OpenPackRequest(const std::string& productName) {
    for (auto& request : iapRequests_)
        if (request.KVProduct == productName && request.SoftCurrency > 0 && !request.Granted && !request.Closed)
            return &request;
    return nullptr;
}

// Scans from the back for the newest waiting request. Granted must not be tested here, because the
// delivery hook has just set it on the request it paid, often this same one.
QuintaraShop::GenericIapRequest* QuintaraShop::AwaitingAnswer(const std::string& productName) {
    for (auto it = iapRequests_.rbegin(); it != iapRequests_.rend(); ++it)
        if (it->KVProduct == productName && !it->Answered && !it->Closed) return &*it;
    return nullptr;
}

void QuintaraShop::Buy(const KVProduct& product, int softCurrency, const PurchaseCallback& callback) {
    const auto shop = KVShop::Shop();
    if (!shop) {
        Refuse("BuyWithIAP", product.Name);
        if (callback) callback({false, NotAvailable, product.Name, "", IAPFailureReason::PurchasingUnavailable, 0});
        return;
    }
    // The hooks have to be in place before the purchase starts, or its delivery would pay no
    // coins. A shop that is not a ShopManager is left as it is.
    if (const auto manager = std::dynamic_pointer_cast<ShopManager>(shop)) Attach(*manager);
    // Recorded before the shop is called, so that a delivery or answer arriving during that call
    // already finds the request.
    iapRequests_.push_back({product.Name, softCurrency, NewGuid()});
    // Copied, because later purchases can move the vector's elements and the purchase event can
    // erase them; the GUID is the one stable handle on the request.
    const std::string guid = iapRequests_.back().Guid;
    auto answer = [callback, guid](bool succeeded, const std::string& productId, const std::string& receipt,
                                   IAPFailureReason reason) {
        PurchaseResult result{succeeded, succeeded ? "" : Platform::ToString(reason), productId, receipt, reason, 0};
        for (auto& request : iapRequests_) {
            if (request.Guid != guid) continue;
            request.Answered = true;
            if (succeeded) result.SoftCurrencyGranted = request.AnswerGrant;
            // After a reason that is not final the request is answered but stays open for a late
            // delivery.
            if (!succeeded && Final(reason)) request.Closed = true;
        }
        // Called after the loop, since a callback may start another purchase, and its push_back
        // would invalidate the iteration above.
        if (callback) callback(result);
    };
    try {
        shop->BuyWithIAP(product, answer);
    } catch (const std::exception& e) {
        // Another purchase is running: this one never started.
        for (auto& request : iapRequests_)
            if (request.Guid == guid) request.Closed = true;
        Engine::Debug::LogWarning(std::string("[QuintaraShop] BuyWithIAP ") + product.Name + ": " + e.what());
        if (callback) callback({false, e.what(), product.Name, "", IAPFailureReason::ExistingPurchasePending, 0});
    }
}

std::optional<size_t> QuintaraShop::LastRequestFor(const std::string& productId) {
    // Newest first. The test reads i before lowering it, so the unsigned index stops at 0 and an
    // empty list is not entered.
    for (size_t i = iapRequests_.size(); i-- > 0;) {
        const auto product = GetProduct(iapRequests_[i].KVProduct);
        // Requests keep the catalogue name while events carry the store's id, so the name is
        // translated through the product's store record before comparing.
        const auto record = product ? product->nativeProduct() : std::nullopt;
        // Without a store record (no store) the catalogue name stands for the store's id.
        const std::string id = record ? record->Id : iapRequests_[i].KVProduct;
        if (id == productId) return i;
    }
    return std::nullopt;
}

namespace {
// A purchase event's "valid" as 0 or 1: "1" and "true" (any case) are valid, anything else not.
int ValidFlag(const std::string& value) {
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (const char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "1" || lower == "true" ? 1 : 0;
}
}  // namespace

// Without a "product_id", or without a request for it, the event is left unchanged and nothing is
// returned.
std::optional<size_t> QuintaraShop::TagWithLastRequest(EventParams& eventParams) {
    const auto it = eventParams.find("product_id");
    if (it == eventParams.end()) return std::nullopt;
    const auto index = LastRequestFor(it->second);
    if (!index) return std::nullopt;
    const auto& request = iapRequests_[*index];
    eventParams["purchase_activity_id"] = request.Guid;
    if (request.SoftCurrency > 0) eventParams["softcurrency"] = std::to_string(request.SoftCurrency);
    return index;
}

QuintaraShop::EventParams QuintaraShop::AmplitudeIapRequestPostProcess(EventParams eventParams) {
    TagWithLastRequest(eventParams);
    return eventParams;
}

QuintaraShop::EventParams QuintaraShop::AmplitudeIapPurchasePostProcess(EventParams eventParams) {
    const auto index = TagWithLastRequest(eventParams);
    // An event that matches no request ends here, so its "valid" does not reach the lifetime flag.
    if (!index) return eventParams;
    const auto& request = iapRequests_[*index];
    // A pack not yet paid keeps its request: a late answer still pays it.
    if (request.SoftCurrency <= 0 || request.Granted || request.Closed)
        iapRequests_.erase(iapRequests_.begin() + static_cast<long>(*index));
    if (const auto valid = eventParams.find("valid"); valid != eventParams.end())
        Analytics::QuintaraAmplitudeAnalytics::OnlyValidIapLifetime::UpdateAndSend(ValidFlag(valid->second));
    return eventParams;
}

}  // namespace Quintara::Economy
