#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Economy::Ads {

// The ads' remote record ("AdvertisementRemoteConfig"). A field missing from the text is false or 0.
struct AdvertisementRemoteConfig {
    bool InterstitialEnabled = false;
    int SecondsToFirstInterstitial = 0;
    int SecondsBetweenInterstitials = 0;
    bool BannerEnabled = false;
    int BannerHeight = 0;

    // The record from the game's remote configuration; all off when there is none or it is unreadable.
    static AdvertisementRemoteConfig Load();
};

// The progression ad lock's remote record ("ProgressionAdLockRemoteConfig"): whether levels of the
// classic campaign may be locked behind an ad.
struct ProgressionAdLockConfig {
    bool IsEnabled = false;
    static ProgressionAdLockConfig Load();
};

}  // namespace Quintara::Economy::Ads

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Economy::Ads::AdvertisementRemoteConfig> {
    static std::optional<Quintara::Economy::Ads::AdvertisementRemoteConfig> Read(const std::string& text);
};

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Economy::Ads::ProgressionAdLockConfig> {
    static std::optional<Quintara::Economy::Ads::ProgressionAdLockConfig> Read(const std::string& text);
};
