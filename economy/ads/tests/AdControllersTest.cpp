/*
 * Runs the rewarded and interstitial controllers against scripted ad networks on a manual clock
 * and checks what reaches the player, the audio, the marketing SDK and the analytics. A test plays
 * the network's part: it steps frames until a load is due, answers it, shows the ad and reports an
 * outcome. The fixtures build on each other, from frames and recorders to a credited reward on one
 * side and remote config, VIP and a settable clock on the other. Many tests are tables whose rows
 * are short scripts of network reports, run one letter at a time. Services and the interstitial
 * rules' state outlast a row, so the loops put them back before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "economy/ads/AdRequestConstants.h"
#include "economy/ads/AdShowSupport.h"
#include "economy/ads/IAdAudio.h"
#include "economy/ads/InterstitialAdController.h"
#include "economy/ads/RewardedAdController.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/AdsTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"
#include "framework/testsupport/FrameFixture.h"
#include "platform/testsupport/RecordingAnalyticsSdks.h"
#include "platform/testsupport/ScriptedAdNetwork.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy::Ads {
namespace {

using Analytics::AnalyticsRecorder;
using Analytics::KVAnalytics;
using ServiceLocator::GameServices;

// The wait is 128 ms doubled once per earlier request: count 3 gives 128 * 8 = 1024, and count 13
// gives 128 * 8192 = 1048576, the cap. Counts far beyond that, up to the largest int, must stay at
// the cap and not overflow.
TEST(AdRequestConstants, TheWaitDoublesFrom128MsAndStopsAtTheCap) {
    const struct {
        int requestCount;
        int waitMs;
    } cases[] = {
        {0, 128},
        {1, 256},
        {2, 512},
        {3, 1024},
        {4, 2048},
        {5, 4096},
        {6, 8192},
        {7, 16384},
        {8, 32768},
        {9, 65536},
        {10, 131072},
        {11, 262144},
        {12, 524288},
        {13, 1048576},
        {14, 1048576},
        {15, 1048576},
        {16, 1048576},
        {1000, 1048576},
        {2147483647, 1048576},
        {-1, 128},  // never produced by a controller; it must not shrink the wait below the first
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdRequestConstants::GetRequestWaitTime(c.requestCount), c.waitMs) << "count " << c.requestCount;
}

// A frame loop on the manual clock with the ads' collaborators recorded: the game audio's mute,
// the marketing SDK and the analytics facade.
class AdControllerTest : public FrameFixture {
protected:
    // The recorders are registered under the interfaces the controllers look up, so this has to
    // happen before a test makes a controller report or mute anything.
    void SetUp() override {
        FrameFixture::SetUp();
        GameServices::RegisterService<IAdAudio>(audio);
        GameServices::RegisterService<Platform::IMarketingSdk>(marketing);
        KVAnalytics::Instance().SetRecorder(analytics);
    }

    // Steps 1 ms frames until the network has seen `count` loads; the milliseconds that took.
    template <class Network>
    int MsUntilLoad(Network& network, size_t count, int limitMs = 2'000'000) {
        // Returns 0 when the loads are already there, and limitMs when they never come, so a
        // missing load shows up as a wrong time and not as an endless loop. The default limit of
        // 2,000,000 ms lies above the longest wait of 1,048,576 ms.
        int elapsed = 0;
        while (network.loads.size() < count && elapsed < limitMs) {
            // Whole frames of 1 ms near the load, long ones in between: the 17-minute cap stays quick.
            Frame(0.001);
            ++elapsed;
        }
        return elapsed;
    }

    // Lets `seconds` pass on the framework's timers, which count from the end of the frame after
    // they start and fire at the end of the frame after the one that used their time up.
    void Wait(double seconds) {
        // The first frame gets a timer started just before to begin counting, the second uses its
        // time up, and the third lets it fire. With a single long frame the timer would not have
        // fired yet.
        Frame(0.001);
        Frame(seconds);
        Frame(0.001);
    }

    // (ad_type, view_completed) of every "ads_impression" sent so far.
    std::vector<std::pair<std::string, double>> Impressions() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& record : analytics->OfKind(AnalyticsRecorder::Kind::Event)) {
            if (record.name != "ads_impression") continue;
            std::string type;
            // Stays at -1 when the parameter is missing or not a number, which matches neither 0
            // nor 1 in an expected list.
            double completed = -1;
            for (const auto& p : record.parameters) {
                if (p.parameterKey == "ad_type") type = *p.Text();
                if (p.parameterKey == "view_completed") completed = p.Number().value_or(-1);
            }
            out.emplace_back(type, completed);
        }
        return out;
    }

    // Held by the fixture as well as by the service registry, so a test can read the counts while
    // the controllers write them.
    std::shared_ptr<Testing::RecordingAdAudio> audio = std::make_shared<Testing::RecordingAdAudio>();
    std::shared_ptr<Platform::Testing::RecordingMarketingSdk> marketing =
        std::make_shared<Platform::Testing::RecordingMarketingSdk>();
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
};

constexpr const char* Rewarded = RewardedAdController::AdUnitId;
constexpr const char* Interstitial = InterstitialAdController::AdUnitId;

// Every row is one load: the wait that must come before it and the network's answer to it. Four
// failures stretch the wait from 128 to 1024 ms, the fifth load comes after 2048 ms and succeeds,
// and the load that follows the paid ad waits 128 ms again.
TEST_F(AdControllerTest, EachLoadWaitsLongerUntilOneSucceedsAndThenTheWaitStartsAgain) {
    // What the network answers to each load, and the wait before that load.
    enum Answer { Fail, LoadAndPay };
    const struct {
        Answer answer;
        int waitMs;
    } loads[] = {
        {Fail, 128},  {Fail, 256},        {Fail, 512},
        {Fail, 1024}, {LoadAndPay, 2048}, {Fail, 128},  // the back-off begins again after the success
        {Fail, 256},  {LoadAndPay, 512},  {Fail, 128},
    };
    auto network = std::make_shared<Platform::Testing::ScriptedRewardedNetwork>();
    RewardedAdController controller(network, "Shop~SoftCurrency");
    // The only request the test has to make for a load to start; later loads are requested by the
    // controller itself, after a failure or a paid ad.
    controller.RequestRewardedVideoAd();
    for (size_t i = 0; i < std::size(loads); ++i) {
        const int waited = MsUntilLoad(*network, i + 1);
        // Timers fire at the end of a frame, so the measured time may be off by a frame or two of
        // 1 ms.
        EXPECT_NEAR(waited, loads[i].waitMs, 2) << "load " << i + 1;
        EXPECT_EQ(network->loads.back(), Rewarded);
        controller.RequestRewardedVideoAd();  // a load under way is not started twice
        EXPECT_EQ(network->loads.size(), i + 1);
        if (loads[i].answer == Fail) {
            network->LoadFailed(Rewarded);  // a failed rewarded load tries again by itself
        } else {
            network->Loaded(Rewarded);
            controller.ShowAd();
            // The reward ends the ad without a dismissal, and ending it is what requests the load
            // of the next row.
            network->Rewarded(Rewarded);  // the finished ad starts the next load
        }
    }
    // The report belongs to the start of a load and not to the request: the last row's failure has
    // already asked for a tenth load, but its wait has not run out, so nine reports are expected.
    EXPECT_EQ(std::count(marketing->calls.begin(), marketing->calls.end(), "requested AppLovin"),
              static_cast<long>(std::size(loads)));
}

// Unlike the rewarded controller, the interstitial one does not retry after a failure. The owner
// has to ask again, and each new request still waits longer than the one before.
TEST_F(AdControllerTest, TheCappedWaitIsAbout17MinutesAndAFailedInterstitialLoadWaitsForItsOwner) {
    auto network = std::make_shared<Platform::Testing::ScriptedInterstitialNetwork>();
    InterstitialAdController controller(network, "GameOver|InGame");
    for (int i = 0; i < 14; ++i) {
        controller.RequestInterstitialAd();
        // The added 10 ms carry the clock just past the wait of this request, 128 ms for i = 0 and
        // 1048576 ms for i = 13.
        Wait(AdRequestConstants::GetRequestWaitTime(i) / 1000.0 + 0.01);
        ASSERT_EQ(network->loads.size(), static_cast<size_t>(i + 1));
        network->LoadFailed(Interstitial);
        // 2000 seconds is longer than the cap of about 1049 seconds, so a retry queued by the
        // controller would have shown itself by now.
        Frame(2000);
        EXPECT_EQ(network->loads.size(), static_cast<size_t>(i + 1)) << "no load starts by itself";
    }
    controller.RequestInterstitialAd();
    // The cap is 1048.576 seconds. 1048.0 falls just short of it, and the further 0.6 brings the
    // total to about 1048.6, just past it, so the load must start between the two checks.
    Wait(1048.0);
    EXPECT_EQ(network->loads.size(), 14u) << "the fifteenth load waits the cap";
    Wait(0.6);
    EXPECT_EQ(network->loads.size(), 15u);
}

// How an owner pays: the reward is credited to the player, as the shop's offer does.
class RewardedPayTest : public AdControllerTest {
protected:
    void SetUp() override {
        AdControllerTest::SetUp();
        // Comes after the base SetUp, which prepares the frame loop and the recorders first.
        credit.Install();
    }
    // A new controller with a loaded ad on screen, and nothing recorded yet.
    void StartAd() {
        // The old controller goes before the counters are cleared, because disposing of it can
        // unmute the audio and that must not count for the new ad.
        if (controller) controller->Dispose();
        analytics->Clear();
        audio->mutes = audio->unmutes = audio->depth = 0;
        credit.Balance = 0;
        failures = 0;
        // A fresh network for each ad, so the rewards and dismissals sent by a test reach the new
        // controller alone.
        network = std::make_shared<Platform::Testing::ScriptedRewardedNetwork>();
        controller = std::make_unique<RewardedAdController>(network, "Shop~SoftCurrency");
        // Stands in for an owner: each OnAdSuccessfullyWatched adds 25 credits, so a balance of 50
        // would give away an ad that paid twice.
        controller->OnAdSuccessfullyWatched.Subscribe(
            [] { KVShop::Credits()->AddCredits(CreditsNames::SoftCurrency, 25, "Rewarded Ad"); });
        controller->OnFailedToWatchAd.Subscribe([this] { ++failures; });
        controller->RequestRewardedVideoAd();
        // 0.2 seconds outlast the first wait of 128 ms, so the load is really under way when the
        // network answers it.
        Wait(0.2);
        network->Loaded(Rewarded);
        controller->ShowAd();
    }
    Testing::SoftCurrencyTestCredit credit;
    std::shared_ptr<Platform::Testing::ScriptedRewardedNetwork> network;
    // Declared after the network and the credit, so it is destroyed before them and its
    // subscribers do not outlive what they use.
    std::unique_ptr<RewardedAdController> controller;
    int failures = 0;
};

// The rows differ in when the reward comes relative to the dismissal and the wait. In "DWR" the
// dismissal starts the wait, W lets it run out, which counts one failure and sends an impression
// with 0, and R still pays 25 but sends no second impression. In "DRW" the reward arrives within
// the wait, so there is no failure and the impression carries 1.
TEST_F(RewardedPayTest, AWatchedAdPaysOnceWhicheverOrderTheNetworkReportsIn) {
    // Each step: 'R' reward, 'D' dismissal, 'W' the late-reward wait runs out, 'O' a reward for
    // another ad unit.
    const struct {
        const char* name;
        const char* steps;
        int paid;
        int failures;
        std::vector<std::pair<std::string, double>> impressions;
    } cases[] = {
        {"reward, then dismissal", "RDW", 25, 0, {{"VideoReward", 1}}},
        {"dismissal, then reward at once", "DRW", 25, 0, {{"VideoReward", 1}}},
        {"dismissal, the wait, then a late reward", "DWR", 25, 1, {{"VideoReward", 0}}},
        {"dismissal without reward", "DW", 0, 1, {{"VideoReward", 0}}},
        {"two rewards", "RRDW", 25, 0, {{"VideoReward", 1}}},
        {"a late reward twice", "DWRR", 25, 1, {{"VideoReward", 0}}},
        {"another unit's reward", "ODW", 0, 1, {{"VideoReward", 0}}},
        {"two dismissals", "DDWR", 25, 1, {{"VideoReward", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAd();
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'R':
                    network->Rewarded(Rewarded);
                    break;
                case 'D':
                    network->Dismissed(Rewarded);
                    break;
                case 'O':
                    // An id that differs from the controller's unit, so the reward must be ignored
                    // and the dismissal after it ends the ad as not watched.
                    network->Rewarded("ffffffffffffffff");
                    break;
                case 'W':
                    // Slightly longer than the wait itself, so the timer has fired by the time the
                    // next step is played.
                    Wait(RewardedAdController::LateRewardSeconds + 0.01);
                    break;
            }
        }
        // The credits as the player holds them afterwards.
        EXPECT_EQ(static_cast<int>(credit.Balance), c.paid);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(Impressions(), c.impressions) << "one impression for the ad, sent when it ended";
        EXPECT_FALSE(controller->IsAdVisible());
        // Holds whether or not the next load has reached the network yet: nothing in this test
        // answers it, so the request stays open.
        EXPECT_TRUE(controller->IsRequesting()) << "the next ad is on its way";
        // Exactly one of each, even in the rows with two dismissals or a reward after the wait,
        // where a second report could tempt the controller to unmute again.
        EXPECT_EQ(audio->mutes, 1);
        EXPECT_EQ(audio->unmutes, 1);
    }
}

// A second unmute would be as wrong as a missing one, so both counts are compared with the number
// of shows. In "SDF" the dismissal has already unmuted when the failure arrives; in "SRDWSDW" two
// ads run, giving two mutes and two unmutes; "D", "F" and "X" touch no audio because no ad is on
// screen.
TEST_F(AdControllerTest, AudioIsUnmutedOnceForEveryMuteWhateverTheNetworkDoes) {
    // Steps: 'S' show (after a load), 's' show with the network dismissing inside Show,
    // 'R' reward, 'D' dismissal, 'F' show failed, 'W' wait a while, 'X' dispose.
    const struct {
        const char* steps;
        int mutes;
    } rewardedCases[] = {
        {"SRD", 1}, {"SDR", 1}, {"SDW", 1},     {"SF", 1}, {"SFD", 1}, {"SDF", 1}, {"SRDD", 1},  {"SX", 1},
        {"SDX", 1}, {"sW", 1},  {"SRDWSDW", 2}, {"D", 0},  {"F", 0},   {"X", 0},   {"SFSRD", 2},
    };
    for (const auto& c : rewardedCases) {
        SCOPED_TRACE(std::string("rewarded ") + c.steps);
        audio->mutes = audio->unmutes = audio->depth = 0;
        auto network = std::make_shared<Platform::Testing::ScriptedRewardedNetwork>();
        RewardedAdController controller(network, "PopupDefeat~HealthRecovery");
        auto showLoaded = [&] {
            // A show uses the loaded ad up, so a second 'S', as in "SFSRD", needs another load
            // before ShowAd would accept it.
            if (!controller.IsAvailable()) network->Loaded(Rewarded);
            controller.ShowAd();
        };
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'S':
                    showLoaded();
                    break;
                case 's':
                    // The dismissal arrives while ShowAd is still running, which works only
                    // because the controller marks the ad visible and mutes before it calls Show.
                    // The network is captured by reference, since a copied shared_ptr stored in
                    // its own callback would keep it alive for ever.
                    network->onShow = [&](const std::string& unit) { network->Dismissed(unit); };
                    showLoaded();
                    // Taken away again so that a later 'S' in the same script shows an ad without
                    // a dismissal from inside.
                    network->onShow = nullptr;
                    break;
                case 'R':
                    network->Rewarded(Rewarded);
                    break;
                case 'D':
                    network->Dismissed(Rewarded);
                    break;
                case 'F':
                    network->ShowFailed(Rewarded);
                    break;
                case 'W':
                    Wait(RewardedAdController::LateRewardSeconds + 0.1);
                    break;
                case 'X':
                    controller.Dispose();
                    break;
            }
        }
        // Lets a late-reward wait left over from the script run out, so that an extra unmute at
        // its end would be counted.
        Wait(RewardedAdController::LateRewardSeconds + 0.1);
        // For scripts with 'X' this is the second Dispose, which must not unmute again.
        controller.Dispose();
        EXPECT_EQ(audio->mutes, c.mutes);
        EXPECT_EQ(audio->unmutes, c.mutes);
        EXPECT_EQ(network->Listeners(), 0) << "a disposed controller leaves the network";
    }
    // The interstitial scripts need no 'R' or 'W', because this ad has no reward to wait for. In
    // "sD" the dismissal comes once from inside Show and once more afterwards, and only the first
    // may unmute.
    const struct {
        const char* steps;
        int mutes;
    } interstitialCases[] = {
        {"SD", 1}, {"SF", 1}, {"SDF", 1}, {"SFD", 1}, {"sD", 1}, {"SX", 1}, {"D", 0}, {"SDSF", 2},
    };
    for (const auto& c : interstitialCases) {
        SCOPED_TRACE(std::string("interstitial ") + c.steps);
        audio->mutes = audio->unmutes = audio->depth = 0;
        auto network = std::make_shared<Platform::Testing::ScriptedInterstitialNetwork>();
        InterstitialAdController controller(network, "GameOver|InGame");
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'S':
                case 's':
                    if (*step == 's') network->onShow = [&](const std::string& unit) { network->Dismissed(unit); };
                    // Loaded before every show, so "SDSF" has an ad for its second 'S' too.
                    network->Loaded(Interstitial);
                    controller.ShowAd();
                    network->onShow = nullptr;
                    break;
                case 'D':
                    network->Dismissed(Interstitial);
                    break;
                case 'F':
                    network->ShowFailed(Interstitial);
                    break;
                case 'X':
                    controller.Dispose();
                    break;
            }
        }
        controller.Dispose();
        EXPECT_EQ(audio->mutes, c.mutes);
        EXPECT_EQ(audio->unmutes, c.mutes);
        EXPECT_EQ(network->Listeners(), 0);
    }
}

// Follows two ads, one dismissed and one that fails to show. Only the first may leave an
// impression, although both were asked for and both were reported to marketing as begun.
TEST_F(AdControllerTest, AnInterstitialImpressionIsSentOnlyOnceTheAdHasRun) {
    auto network = std::make_shared<Platform::Testing::ScriptedInterstitialNetwork>();
    InterstitialAdController controller(network, "GameOver|InGame");
    int dismissed = 0, failed = 0, loaded = 0;
    controller.OnAdDismissed.Subscribe([&] { ++dismissed; });
    controller.OnAdFailedToDisplay.Subscribe([&] { ++failed; });
    controller.OnAdLoaded.Subscribe([&] { ++loaded; });

    // Must not raise OnAdLoaded either: the count of loads at the end is 2, from the two loads
    // with the right id.
    network->Loaded("0000000000000000");
    EXPECT_FALSE(controller.IsAvailable()) << "another unit's ad is not ours";
    network->Loaded(Interstitial);
    EXPECT_TRUE(controller.IsAvailable());
    controller.ShowAd();
    EXPECT_FALSE(controller.IsAvailable());
    ASSERT_EQ(network->shows.size(), 1u);
    EXPECT_EQ(network->shows[0].gameLocation, "GameOver|InGame");
    EXPECT_TRUE(Impressions().empty()) << "nothing is counted while the ad is only asked for";
    network->Dismissed(Interstitial);
    // An interstitial has no reward, so its dismissal alone makes it count as completed, with 1.
    EXPECT_EQ(Impressions(), (std::vector<std::pair<std::string, double>>{{"Interstitial", 1}}));

    network->Loaded(Interstitial);
    controller.ShowAd();
    network->ShowFailed(Interstitial);
    EXPECT_EQ(Impressions().size(), 1u) << "an ad that failed to show made no impression";
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(loaded, 2);
    // The second ad has a begin without a finish because it never showed. No request is listed,
    // since this test hands over loaded ads without asking for a load.
    EXPECT_EQ(marketing->calls, (std::vector<std::string>{"began AppLovin", "finished AppLovin", "began AppLovin"}));
}

// A refused show has to log an error, throw and leave the audio alone, and a failing marketing SDK
// must not stop the player's reward.
TEST_F(AdControllerTest, ShowingWithoutAnAdIsRefusedAndMarketingFailuresAreSwallowed) {
    auto rewardedNetwork = std::make_shared<Platform::Testing::ScriptedRewardedNetwork>();
    auto interstitialNetwork = std::make_shared<Platform::Testing::ScriptedInterstitialNetwork>();
    RewardedAdController rewarded(rewardedNetwork, "Shop~SoftCurrency");
    InterstitialAdController interstitial(interstitialNetwork, "GameOver|InGame");
    {
        // Captures the log in a scope of its own, so only the two refused shows are looked at.
        Engine::Testing::LogCapture log;
        EXPECT_THROW(rewarded.ShowAd(), std::logic_error);
        EXPECT_THROW(interstitial.ShowAd(), std::logic_error);
        EXPECT_TRUE(
            log.Contains(Engine::LogType::Error, "RewardedAdController: Trying to ShowAd with no ad available."));
        EXPECT_TRUE(
            log.Contains(Engine::LogType::Error, "InterstitialAdController: Trying to ShowAd with no ad available."));
    }
    EXPECT_EQ(audio->mutes, 0);
    EXPECT_THROW(RewardedAdController(nullptr, "x"), KVKit::ArgumentNullException);
    EXPECT_THROW(InterstitialAdController(nullptr, "x"), KVKit::ArgumentNullException);

    // From here on every marketing call throws, and the controller has to get through load, show
    // and reward all the same.
    marketing->failing = true;
    int paid = 0;
    rewarded.OnAdSuccessfullyWatched.Subscribe([&] { ++paid; });
    rewarded.RequestRewardedVideoAd();
    Wait(0.2);
    rewardedNetwork->Loaded(Rewarded);
    rewarded.ShowAd();
    rewardedNetwork->Rewarded(Rewarded);
    EXPECT_EQ(paid, 1) << "the ad paid although every marketing report threw";
    // The request, the begin and the finish were each attempted. The next load is still waiting
    // out its delay, so it has reported nothing yet.
    EXPECT_EQ(marketing->calls.size(), 3u);
}

// The interstitial suppression rules over a remote record, a VIP answer and the no-ads credit.
class InterstitialSuppressionTest : public AdControllerTest {
protected:
    void SetUp() override {
        AdControllerTest::SetUp();
        credit.Install();
        GameServices::RegisterService<KVKit::IRemoteConfig>(remote);
        // The rules read the time from the now member, so a test moves time by assigning to it and
        // never has to sleep.
        InterstitialAdController::SetClockForTesting([this] { return now; });
    }
    // Writes both records as JSON text, with the two gaps in seconds. The banner values are fixed
    // because no interstitial rule tested here depends on them.
    void Record(bool enabled, int first, int between, bool adLock = false) {
        remote->values["AdvertisementRemoteConfig"] =
            std::string(R"({"InterstitialEnabled":)") + (enabled ? "true" : "false") +
            R"(,"SecondsToFirstInterstitial":)" + std::to_string(first) + R"(,"SecondsBetweenInterstitials":)" +
            std::to_string(between) + R"(,"BannerEnabled":false,"BannerHeight":150})";
        remote->values["ProgressionAdLockRemoteConfig"] =
            std::string(R"({"IsEnabled":)") + (adLock ? "true" : "false") + "}";
    }
    std::shared_ptr<Testing::TableRemoteConfig> remote = std::make_shared<Testing::TableRemoteConfig>();
    Testing::SoftCurrencyTestCredit credit;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
};

// Each row changes as little as it can from the defaults, which describe a level that may get an
// interstitial, so a refusal points to the one thing that row sets.
TEST_F(InterstitialSuppressionTest, WhichLevelsMayGetAnInterstitial) {
    using Campaign::CampaignType;
    const struct {
        const char* name;
        bool enabled = true;
        bool adLock = false;
        std::optional<bool> vip = false;  // none: no VIP service
        double noAds = 0;
        // The gap before the first interstitial is 300 seconds and has to be exceeded: 301 passes,
        // while the row with exactly 300 is refused.
        int secondsLater = 301;  // after the first use
        InterstitialLevel level = {CampaignType::Classic, "Easy", true};
        bool expected = true;
    } cases[] = {
        {.name = "a classic level with a next one", .expected = true},
        {.name = "without a VIP service", .vip = std::nullopt, .expected = true},
        {.name = "a VIP player", .vip = true, .expected = false},
        {.name = "the no-ads credit at 1", .noAds = 1, .expected = false},
        {.name = "interstitials off", .enabled = false, .expected = false},
        {.name = "before the first gap ran out", .secondsLater = 300, .expected = false},
        {.name = "the tutorial package", .level = {CampaignType::Classic, "First_Steps", true}, .expected = false},
        {.name = "the last level of a classic package",
         .level = {CampaignType::Classic, "Easy", false},
         .expected = false},
        {.name = "the last level of a special package",
         .level = {CampaignType::Special, "Winter", false},
         .expected = false},
        {.name = "a daily level needs no next level",
         .level = {CampaignType::Daily, "dailies", false},
         .expected = true},
        {.name = "a classic level under the progression ad lock", .adLock = true, .expected = false},
        {.name = "a special level under the progression ad lock",
         .adLock = true,
         .level = {CampaignType::Special, "Winter", true},
         .expected = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time of the first use is shared by the whole process, so without a reset a row would
        // go on from the one before. The clock is set again afterwards, so the row runs on now
        // whatever the reset did to it.
        InterstitialAdController::ResetForTesting();
        InterstitialAdController::SetClockForTesting([this] { return now; });
        Record(c.enabled, 300, 180, c.adLock);
        // Registering null also takes away the VIP service of the row before, which would
        // otherwise still answer.
        if (c.vip)
            GameServices::RegisterService<Economy::Vip::IVipService>(std::make_shared<Testing::StubVipService>(*c.vip));
        else
            GameServices::RegisterService<Economy::Vip::IVipService>(nullptr);
        // Written in every row, since a credit of 1 left by an earlier row would suppress the
        // interstitials of the later ones.
        credit.store->SetCredits(CreditsNames::NoAds, c.noAds, "Test");
        const auto start = now;
        // The first question is refused whatever the level, because it only starts the count
        // towards the first gap.
        EXPECT_FALSE(InterstitialAdController::CanShowInterstitialInCurrentLevel(c.level)) << "the first use";
        now = start + std::chrono::seconds(c.secondsLater);
        EXPECT_EQ(InterstitialAdController::CanShowInterstitialInCurrentLevel(c.level), c.expected);
        // Puts the clock back so that each row starts from the same moment.
        now = start;
    }
}

// With a first gap of 0 the very first moment is still refused, and one second later is enough.
// After an ad was shown the gap of 180 seconds counts in the same strict way: refused at 180,
// allowed at 181.
TEST_F(InterstitialSuppressionTest, AShownInterstitialHoldsBackEveryInterstitialForTheGap) {
    Record(true, 0, 180);
    GameServices::RegisterService<Economy::Vip::IVipService>(std::make_shared<Testing::StubVipService>(false));
    EXPECT_FALSE(InterstitialAdController::CanShowInterstitial()) << "not strictly later than the first use";
    now += std::chrono::seconds(1);
    EXPECT_TRUE(InterstitialAdController::CanShowInterstitial());
    auto network = std::make_shared<Platform::Testing::ScriptedInterstitialNetwork>();
    InterstitialAdController first(network, "GameOver|InGame");
    // Never shows an ad itself; it is there to share the network with the first controller, whose
    // show must leave this one's loaded ad available.
    InterstitialAdController second(network, "GameOver|LevelSelection");
    network->Loaded(Interstitial);
    first.ShowAd();
    network->Dismissed(Interstitial);
    now += std::chrono::seconds(180);
    EXPECT_FALSE(InterstitialAdController::CanShowInterstitial()) << "for every controller of the process";
    EXPECT_TRUE(second.IsAvailable()) << "the second controller heard the same network";
    now += std::chrono::seconds(1);
    EXPECT_TRUE(InterstitialAdController::CanShowInterstitial());
}

// Reads the game's real defaults file, so a change there that switches interstitials on makes this
// test fail.
TEST_F(InterstitialSuppressionTest, TheGamesOwnDefaultsShowNoInterstitial) {
    // The shipped record: interstitials off; and every player of this edition is VIP.
    remote->values.clear();
    std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/resources/KVRemoteConfig/RemoteConfigDefaults.json");
    // Stops here when the file cannot be opened, since parsing an unopened stream would only fail
    // with a less telling error.
    ASSERT_TRUE(in);
    const auto all = nlohmann::json::parse(in);
    // As the framework keeps its defaults: every plain value written as text.
    for (const auto& [key, value] : all.items())
        remote->values[key] = KVKit::RemoteConfigSystem::ToDefaultText(value.dump());
    now += std::chrono::hours(24);
    // A player without VIP, so the refusals below have to come from the shipped record and not
    // from the VIP rule.
    GameServices::RegisterService<Economy::Vip::IVipService>(std::make_shared<Testing::StubVipService>(false));
    const InterstitialLevel level{Campaign::CampaignType::Classic, "Easy", true};
    EXPECT_FALSE(InterstitialAdController::CanShowInterstitialInCurrentLevel(level));
    // The first question is refused in any case. Asking again a day later leaves the record as the
    // reason.
    now += std::chrono::hours(24);
    EXPECT_FALSE(InterstitialAdController::CanShowInterstitialInCurrentLevel(level));
    EXPECT_FALSE(InterstitialAdController::CanShowInterstitial());
}

// A field may be a JSON value or the same value as text, and "False" is read like false. A missing
// field keeps its default, so "{}" gives an all-default record. A single bad field refuses the
// whole record: "yes" is no boolean, "-1" and "1.5" are no valid height, and 3000000000 does not
// fit a 32-bit int.
TEST(AdvertisementRemoteConfig, ReadsValuesAsTextOrAsJsonAndRefusesABrokenRecordWhole) {
    using Reader = KVKit::RemoteConfigRecordReader<AdvertisementRemoteConfig>;
    const struct {
        const char* text;
        std::optional<AdvertisementRemoteConfig> expected;
    } cases[] = {
        {R"({"InterstitialEnabled":"true", "SecondsToFirstInterstitial":"300", "SecondsBetweenInterstitials":"180",
             "BannerEnabled":"False", "BannerHeight":"150"})",
         AdvertisementRemoteConfig{true, 300, 180, false, 150}},
        {R"({"InterstitialEnabled":true,"SecondsBetweenInterstitials":60,"BannerHeight":90})",
         AdvertisementRemoteConfig{true, 0, 60, false, 90}},
        {"{}", AdvertisementRemoteConfig{}},
        {R"({"InterstitialEnabled":"yes"})", std::nullopt},
        {R"({"BannerHeight":"-1"})", std::nullopt},
        {R"({"BannerHeight":"1.5"})", std::nullopt},
        {R"({"SecondsToFirstInterstitial":"3000000000"})", std::nullopt},
        {"[]", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = Reader::Read(c.text);
        // Asserted and not merely expected, because the comparisons below read both optionals and
        // need both to hold a value.
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (!read) continue;
        EXPECT_EQ(read->InterstitialEnabled, c.expected->InterstitialEnabled) << c.text;
        EXPECT_EQ(read->SecondsToFirstInterstitial, c.expected->SecondsToFirstInterstitial) << c.text;
        EXPECT_EQ(read->SecondsBetweenInterstitials, c.expected->SecondsBetweenInterstitials) << c.text;
        EXPECT_EQ(read->BannerEnabled, c.expected->BannerEnabled) << c.text;
        EXPECT_EQ(read->BannerHeight, c.expected->BannerHeight) << c.text;
    }
}

}  // namespace
}  // namespace Quintara::Economy::Ads
