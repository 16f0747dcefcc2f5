/*
 * Interface between an interstitial's owner and its ad source: the owner subscribes to the events,
 * requests an ad, and shows it once IsAvailable returns true.
 */
#pragma once
#include "framework/util/Event.h"

namespace Quintara::Economy::Ads {

// An interstitial controller for one ad location.
class IInterstitialAdController {
public:
    virtual ~IInterstitialAdController() = default;
    virtual bool IsAvailable() const = 0;
    KVKit::Event<> OnAdLoadFailed;
    KVKit::Event<> OnAdLoaded;
    KVKit::Event<> OnAdFailedToDisplay;
    KVKit::Event<> OnAdDismissed;
    virtual void RequestInterstitialAd() = 0;
    virtual void ShowAd() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Economy::Ads
