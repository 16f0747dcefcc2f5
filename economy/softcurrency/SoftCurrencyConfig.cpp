/*
 * Turns the JSON text of the soft-currency record into a checked SoftCurrencyConfig. Load picks
 * the text, first the remote value and then the built-in default, and hands it to Parse. Parse
 * starts from the struct's member values and overwrites the fields that are present, using small
 * helpers that throw on a bad value. It catches those exceptions itself, so one bad field rejects
 * the whole record and a half-filled config never leaves it.
 */
#include "economy/softcurrency/SoftCurrencyConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "economy/credits/RemoteNumber.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy {

namespace {
using Json = nlohmann::json;

// A field that is absent keeps the value it has (the remote value is merged onto the built-in
// default, so a complete record always arrives); one that is present must be sound.
double Number(const Json& record, const char* field) {
    // at() throws when the field is absent, so callers test contains() first.
    const auto value = RemoteNumber::Read(record.at(field));
    if (!value) throw std::invalid_argument(std::string(field) + " is not a number");
    if (*value < 0) throw std::invalid_argument(std::string(field) + " is below 0");
    return *value;
}

void ReadWhole(const Json& record, const char* field, int& out) {
    if (!record.contains(field)) return;
    const double value = Number(record, field);
    // 5.5 differs from its floor 5 and is refused. 1e99 equals its floor, so the upper bound has
    // to stop it: converting a double outside the range of int is undefined behaviour.
    if (value != std::floor(value) || value > 2147483647.0)
        throw std::invalid_argument(std::string(field) + " is not a whole number");
    out = static_cast<int>(value);
}

void ReadFloat(const Json& record, const char* field, float& out) {
    if (record.contains(field)) out = static_cast<float>(Number(record, field));
}

// The pointer refers into record and must not outlive it. Null means absent; a field that is
// present with another type, JSON null included, throws.
const Json* Object(const Json& record, const char* field) {
    if (!record.contains(field)) return nullptr;
    if (!record.at(field).is_object()) throw std::invalid_argument(std::string(field) + " is not an object");
    return &record.at(field);
}
}  // namespace

float SoftCurrencyConfig::EndGameSourceConfig::AmountPerPixelProxy() const {
    const auto value = RemoteNumber::Read(Json(AmountPerPixel));
    if (!value) throw std::invalid_argument("AmountPerPixel '" + AmountPerPixel + "' is not a number");
    return static_cast<float>(*value);
}

std::optional<SoftCurrencyConfig> SoftCurrencyConfig::Parse(const std::string& text, std::string* error) {
    try {
        const Json record = Json::parse(text);
        if (!record.is_object()) throw std::invalid_argument("not a JSON object");
        SoftCurrencyConfig config;
        if (const Json* source = Object(record, "EndGameSource")) {
            ReadWhole(*source, "MinimumAmount", config.EndGameSource.MinimumAmount);
            if (source->contains("AmountPerPixel")) {
                // Called for its check alone; the value is kept as text and converted again by
                // AmountPerPixelProxy.
                Number(*source, "AmountPerPixel");
                const Json& perPixel = source->at("AmountPerPixel");
                // dump() on a JSON string would keep the quotes, so a string is taken with get.
                // The number 0.25 becomes the text "0.25".
                config.EndGameSource.AmountPerPixel =
                    perPixel.is_string() ? perPixel.get<std::string>() : perPixel.dump();
            }
        }
        if (const Json* rewarded = Object(record, "EndGameRewarded")) {
            ReadWhole(*rewarded, "Constant", config.EndGameRewarded.Constant);
            ReadFloat(*rewarded, "Multiplier", config.EndGameRewarded.Multiplier);
        }
        ReadWhole(record, "VideoRewardAmount", config.VideoRewardAmount);
        ReadWhole(record, "DailyRewardAmount", config.DailyRewardAmount);
        ReadWhole(record, "InitialValue", config.InitialValue);
        return config;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

SoftCurrencyConfig SoftCurrencyConfig::Load() {
    const std::string& key = Constants::RemoteConfigKeys::SoftCurrencyRemoteConfig;
    std::string error;
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (remote) {
        if (auto config = Parse(remote->GetValue(key), &error)) return *config;
    }
    // Reached with a remote configuration only when its text failed to parse, so error holds the
    // reason.
    if (remote)
        Engine::Debug::LogError("[SoftCurrencyConfig] The record " + key + " cannot be used (" + error +
                                "); the built-in default is used");
    const auto& defaults = KVKit::RemoteConfigSystem::GetDefaultValues();
    if (const auto it = defaults.find(key); it != defaults.end())
        if (auto config = Parse(it->second, &error)) return *config;
    return SoftCurrencyConfig{};
}

}  // namespace Quintara::Economy
