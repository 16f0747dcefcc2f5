/*
 * Turns events, user properties and purchases into calls on the engagement SDK. Event names, keys
 * and values pass through Dotted first, while purchase fields go as they are. Readiness is checked
 * at the moment of sending, so a call made before the SDK is initialized is dropped, not queued.
 */
#include "analytics/senders/KVAnalyticsSwrve.h"

#include <stdexcept>

#include "analytics/senders/SwrveClient.h"
#include "engine/core/Debug.h"
#include "framework/util/TextFormat.h"
#include "platform/analytics/IEngagementSdk.h"

namespace Quintara::Analytics {

// The client's SDK is fetched once, here; the sender keeps that pointer even if the client later
// hands out another.
KVAnalyticsSwrve::KVAnalyticsSwrve(std::shared_ptr<Platform::IEngagementSdk> sdk)
    : sdk_(sdk ? std::move(sdk) : SwrveClient::Sdk()) {}

std::string KVAnalyticsSwrve::Dotted(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '_') c = '.';
    return out;
}

// Asks anew on each call, so a sender built before the SDK was initialized begins to send once it
// is.
bool KVAnalyticsSwrve::Ready() const { return sdk_ && sdk_->IsInitialized(); }

void KVAnalyticsSwrve::SendEvent(const std::string& eventType,
                                 const std::vector<KVKit::AnalyticsParameter>& parameters) {
    Platform::IEngagementSdk::Payload payload;
    for (const auto& parameter : parameters) {
        const std::string key = Dotted(parameter.parameterKey);
        std::optional<std::string> value;
        if (const auto* text = parameter.Text())
            value = Dotted(*text);
        else
            value = Dotted(KVKit::TextFormat::Format("{0}", parameter.Number().value_or(0)));
        // Dotting can merge keys that differed: "a_b" and "a.b" both become "a.b", and the second
        // one throws. The payload is built before the readiness check, so such a clash throws even
        // while nothing can be sent.
        if (!payload.emplace(key, value).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    }
    if (Ready()) sdk_->NamedEvent(Dotted(eventType), payload);
}

void KVAnalyticsSwrve::SendEvent(const std::string& eventType, const std::map<std::string, std::string>& parameters) {
    Platform::IEngagementSdk::Payload payload;
    for (const auto& [key, value] : parameters) {
        const std::string dottedKey = Dotted(key);
        // The map's keys are unique as given, but they can still clash once dotted.
        if (!payload.emplace(dottedKey, Dotted(value)).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + dottedKey);
    }
    if (Ready()) sdk_->NamedEvent(Dotted(eventType), payload);
}

void KVAnalyticsSwrve::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    if (Ready()) sdk_->UserUpdate({{Dotted(propertyName), Dotted(propertyValue)}});
}

void KVAnalyticsSwrve::LogPurchase(const StoreProductPurchase& product, const std::string&, bool productFromRestore) {
    if (productFromRestore) return;
    std::string data, signature;
    std::string error;
    // Without a readable receipt, data and signature stay empty and the purchase goes out with its
    // product id, price and currency. The error is logged even when the SDK is not ready.
    if (const auto receipt = StoreIAPReceipt::Parse(product.receipt, &error)) {
        data = receipt->Payload.json;
        signature = receipt->Payload.signature;
    } else {
        // The purchase is still reported, without its store data.
        Engine::Debug::LogError("[KVAnalyticsSwrve] The store receipt cannot be read: " + error);
    }
    if (Ready())
        sdk_->IapGooglePlay(product.productId, product.localizedPrice, product.isoCurrencyCode, data, signature);
}

}  // namespace Quintara::Analytics
