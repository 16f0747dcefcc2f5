#include "economy/ads/AdvertisementRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy::Ads {
namespace {

using Json = nlohmann::json;

// A present field of the wrong kind makes the whole record unreadable.
void ReadFlag(const Json& record, const char* field, bool& out) {
    if (!record.contains(field)) return;
    if (!record.at(field).is_boolean()) throw std::invalid_argument(field);
    out = record.at(field).get<bool>();
}

void ReadWhole(const Json& record, const char* field, int& out) {
    if (!record.contains(field)) return;
    const Json& value = record.at(field);
    if (!value.is_number_integer()) throw std::invalid_argument(field);
    const auto number = value.get<long long>();
    if (number < 0 || number > 2147483647LL) throw std::invalid_argument(field);
    out = static_cast<int>(number);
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
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    try {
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
