/*
 * Loads the two ad records from the remote configuration and parses their JSON text into plain
 * structs. Each Load call looks up the registered configuration again, so no result is kept here
 * between calls. The readers at the end accept a record whole or answer nullopt, and Load turns a
 * missing value into a struct with its defaults, which leaves the ads and the lock off.
 */
#include "economy/ads/AdvertisementRemoteConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "economy/credits/RemoteNumber.h"

#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy::Ads {
namespace {

using Json = nlohmann::json;

// The configuration writes its values as text ("false", "300"); JSON bools and numbers are read
// as well. A present field that is neither makes the whole record unreadable.
void ReadFlag(const Json& record, const char* field, bool& out) {
    const auto it = record.find(field);
    // An absent field leaves `out` untouched, so the struct's own default stands.
    if (it == record.end()) return;
    const auto flag = RemoteFlag::Read(*it);
    if (!flag) throw std::invalid_argument(field);
    out = *flag;
}

// Accepts whole numbers from 0 to 2147483647: 300 is stored, while -1 or 2.5 throws and rejects
// the record.
void ReadWhole(const Json& record, const char* field, int& out) {
    const auto it = record.find(field);
    if (it == record.end()) return;
    const auto number = RemoteNumber::Read(*it);
    // The range is tested before the cast because converting a double outside int's range is
    // undefined. NaN is refused too, since it never equals its own floor.
    if (!number || *number < 0 || *number > 2147483647.0 || *number != std::floor(*number))
        throw std::invalid_argument(field);
    out = static_cast<int>(*number);
}

template <class T>
T LoadRecord(const std::string& key) {
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remote) return T{};
    return remote->GetValue<T>(key).value_or(T{});
}

}  // namespace

AdvertisementRemoteConfig AdvertisementRemoteConfig::Load() {
    return LoadRecord<AdvertisementRemoteConfig>(Constants::RemoteConfigKeys::AdvertisementRemoteConfig);
}

ProgressionAdLockConfig ProgressionAdLockConfig::Load() {
    return LoadRecord<ProgressionAdLockConfig>(Constants::RemoteConfigKeys::ProgressionAdLockConfig);
}

}  // namespace Quintara::Economy::Ads

using Quintara::Economy::Ads::AdvertisementRemoteConfig;
using Quintara::Economy::Ads::ProgressionAdLockConfig;

std::optional<AdvertisementRemoteConfig> KVKit::RemoteConfigRecordReader<AdvertisementRemoteConfig>::Read(
    const std::string& text) {
    // With exceptions off, malformed text yields a discarded value, which fails the object test
    // below just as an array or a bare number does.
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    try {
        // Filled locally, so a bad BannerHeight also drops an InterstitialEnabled already read,
        // and no half-read record gets out.
        AdvertisementRemoteConfig config;
        Quintara::Economy::Ads::ReadFlag(record, "InterstitialEnabled", config.InterstitialEnabled);
        Quintara::Economy::Ads::ReadWhole(record, "SecondsToFirstInterstitial", config.SecondsToFirstInterstitial);
        Quintara::Economy::Ads::ReadWhole(record, "SecondsBetweenInterstitials", config.SecondsBetweenInterstitials);
        Quintara::Economy::Ads::ReadFlag(record, "BannerEnabled", config.BannerEnabled);
        Quintara::Economy::Ads::ReadWhole(record, "BannerHeight", config.BannerHeight);
        return config;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<ProgressionAdLockConfig> KVKit::RemoteConfigRecordReader<ProgressionAdLockConfig>::Read(
    const std::string& text) {
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    try {
        ProgressionAdLockConfig config;
        Quintara::Economy::Ads::ReadFlag(record, "IsEnabled", config.IsEnabled);
        return config;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}
