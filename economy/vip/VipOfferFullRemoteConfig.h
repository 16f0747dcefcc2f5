#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Quintara::Economy::Vip {

// The remote record of the full VIP offer that the end-of-level screen shows a player who is not
// VIP ("VIPOfferFullRemoteConfig"): the classic stars needed first, and every how many completed
// levels it shows again.
struct VipOfferFullRemoteConfig {
    std::int32_t LevelsToShowOfferAfterFirstSession = 0;
    std::int32_t ShowSubscriptionOfferAtPlaysMultipleOf = 0;

    // The record of the text; none when it is no object or a present field is no whole number.
    static std::optional<VipOfferFullRemoteConfig> Read(const std::string& text);
    // The record from the remote configuration in GameServices; none without one.
    static std::optional<VipOfferFullRemoteConfig> Load();
};

}  // namespace Quintara::Economy::Vip
