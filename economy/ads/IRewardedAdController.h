/*
 * Interface for rewarded videos: the owner requests and shows an ad, and learns through separate
 * events whether the request was valid and whether the video was watched.
 */
#pragma once
#include "framework/util/Event.h"

namespace Quintara::Economy::Ads {

// A rewarded-video controller for one ad location.
class IRewardedAdController {
public:
    virtual ~IRewardedAdController() = default;
    virtual bool IsAvailable() const = 0;
    KVKit::Event<> OnAdSuccessfullyWatched;
    KVKit::Event<> OnFailedToWatchAd;
    KVKit::Event<> OnAdRequestValid;
    KVKit::Event<> OnAdRequestInvalid;
    virtual void RequestRewardedVideoAd() = 0;
    virtual void ShowAd() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Economy::Ads
