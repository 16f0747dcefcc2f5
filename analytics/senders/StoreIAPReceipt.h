#pragma once
#include <optional>
#include <string>

namespace Quintara::Analytics {

// The store's receipt of one purchase, as JSON whose member names are the field names.
struct StoreIAPReceiptPayload {
    std::string json;  // the store's purchase data
    std::string signature;
};

struct StoreIAPReceipt {
    std::string Store;
    std::string TransactionID;
    StoreIAPReceiptPayload Payload;

    // The receipt of that text; nothing when it is not one. The payload may come as an object or
    // as a JSON text holding one (the store's own way).
    static std::optional<StoreIAPReceipt> Parse(const std::string& text, std::string* error = nullptr);
};

// What the engagement sender needs of a store product's purchase.
struct StoreProductPurchase {
    std::string productId;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string receipt;  // the store's receipt text (StoreIAPReceipt)
};

}  // namespace Quintara::Analytics
