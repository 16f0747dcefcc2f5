/*
 * Turns a store's receipt text into a typed value, reading the outer object first and then its
 * payload. Every check fails by throwing, and Parse turns the exception into an empty result with
 * the message in error.
 */
#include "analytics/senders/StoreIAPReceipt.h"

#include <nlohmann/json.hpp>

namespace Quintara::Analytics {
namespace {

using Json = nlohmann::json;

std::string Text(const Json& object, const char* field) {
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) return {};
    // A missing or null field counts as empty, but a wrong type, such as a number, fails the whole
    // receipt.
    if (!it->is_string()) throw std::invalid_argument(std::string(field) + " is not a text");
    return it->get<std::string>();
}

}  // namespace

std::optional<StoreIAPReceipt> StoreIAPReceipt::Parse(const std::string& text, std::string* error) {
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) throw std::invalid_argument("the receipt is not a JSON object");
        StoreIAPReceipt receipt;
        receipt.Store = Text(root, "Store");
        receipt.TransactionID = Text(root, "TransactionID");
        if (const auto it = root.find("Payload"); it != root.end() && !it->is_null()) {
            // A payload sent as text is parsed a second time; malformed JSON inside it fails the
            // receipt too.
            const Json payload = it->is_string() ? Json::parse(it->get<std::string>()) : *it;
            if (!payload.is_object()) throw std::invalid_argument("Payload is not a JSON object");
            receipt.Payload.json = Text(payload, "json");
            receipt.Payload.signature = Text(payload, "signature");
        }
        return receipt;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace Quintara::Analytics
