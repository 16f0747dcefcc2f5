/*
 * Checks that the Linux ad network refuses whatever it is asked. One object implements both the
 * interstitial and the rewarded interface, so the test subscribes through each of them and gathers
 * the callbacks in one list, whose order and content show which events were raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/LinuxAdNetwork.h"

namespace Platform::Zandrel {
namespace {

TEST(LinuxAdNetwork, EveryLoadAndShowFailsAtOnceAndNothingIsEverReady) {
    LinuxAdNetwork network;
    std::vector<std::string> heard;
    IInterstitialAdapter& interstitials = network;
    IRewardedAdapter& rewarded = network;
    // The success events, here and for rewards below, are subscribed to as well, so that an
    // unexpected load or payout would add a line and break the comparison of the whole list.
    interstitials.OnLoaded.Add([&](const std::string& unit) { heard.push_back("interstitial loaded " + unit); });
    interstitials.OnLoadFailed.Add(
        [&](const std::string& unit, const ZandrelException&) { heard.push_back("interstitial load failed " + unit); });
    interstitials.OnShowFailed.Add(
        [&](const std::string& unit, const ZandrelException&) { heard.push_back("interstitial show failed " + unit); });
    rewarded.OnLoadFailed.Add(
        [&](const std::string& unit, const ZandrelException&) { heard.push_back("rewarded load failed " + unit); });
    rewarded.OnRewarded.Add([&](const std::string& unit) { heard.push_back("rewarded " + unit); });
    rewarded.OnShowFailed.Add(
        [&](const std::string& unit, const ZandrelException&) { heard.push_back("rewarded show failed " + unit); });

    interstitials.Load("u1");
    // Load was called through the interstitial interface and Show through the rewarded one, yet
    // both kinds of listener hear each failure, interstitial first: "u1" gives two load failures
    // and "u2" two show failures.
    rewarded.Show("u2", "Shop~SoftCurrency");
    EXPECT_FALSE(interstitials.IsReady("u1"));
    EXPECT_FALSE(rewarded.IsReady("u2"));
    network.CreateBanner("u3", BannerPosition::BottomCenter);
    network.ShowBanner("u3");
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial load failed u1", "rewarded load failed u1",
                                               "interstitial show failed u2", "rewarded show failed u2"}))
        << "no ad ever loads, shows or pays";
    EXPECT_EQ(network.RefusedRequests(), 4);
}

}  // namespace
}  // namespace Platform::Zandrel
