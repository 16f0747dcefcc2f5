#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/SpecialCampaignOffersConfig.h"
#include "campaigns/special/SpecialCampaignPackageOffer.h"
#include "campaigns/special/SpecialCampaignProgression.h"
#include "campaigns/special/SpecialPackageRewards.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "persistence/dao/PackageRewardDao.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;
using Quintara::ServiceLocator::GameServices;
using Clock = SpecialCampaignPackageOffer::Clock;

// 00:00 plus the given time of a day on the local clock.
Clock::time_point Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&parts));
}

std::string Offer(const std::string& packageId, const std::string& start, double days, bool enabled = true) {
    return R"({"IsEnabled": )" + std::string(enabled ? "true" : "false") + R"(, "PackageId": ")" + packageId +
           R"(", "PackageProductId": "special_)" + packageId + R"(", "PackageProductIdVip": "special_vip_)" +
           packageId + R"(", "OfferStart": ")" + start + R"(", "SoftCurrencyReward": 0,
           "SoftCurrencyRewardVipBonus": 0, "OfferDuration": )" +
           std::to_string(days) + "}";
}

// A special campaign of Winter and Seaside (two levels each), opened by 5 classic stars; Winter
// has a reward of 30 with a VIP bonus of 20, Seaside has no reward entry.
class SpecialCampaignTest : public CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "campaign-special";
        resources->config->CampaignPackageIds = {"Winter", "Seaside", "Missing"};
        resources->packages["Winter"] = Package("Winter", {"levelId_w1", "levelId_w2"});
        resources->packages["Seaside"] = Package("Seaside", {"levelId_s1", "levelId_s2"});
        SetOffers({Offer("Winter", "2021-12-20", 7)});
        classic->stars = 5;
        GameServices::RegisterService<IClassicCampaignProgression>(classic);
    }
    void SetOffers(const std::vector<std::string>& offers) {
        std::string list;
        for (const auto& offer : offers) list += (list.empty() ? "" : ",") + offer;
        remoteConfig->values["SpecialCampaignOffersRemoteConfig"] =
            R"({"RequiredStars": 5, "Offers": [)" + list +
            R"(], "Rewards": {"Winter": {"SoftCurrencyReward": 30, "SoftCurrencyRewardVipBonus": 20}}})";
    }
    std::shared_ptr<SpecialCampaignProgression> Start() {
        auto campaign = std::make_shared<SpecialCampaignProgression>(resources);
        auto init = campaign->Init();
        EXPECT_TRUE(Await(init));
        init.Result();
        return campaign;
    }
    void At(Clock::time_point now) {
        SpecialCampaignPackageOffer::SetNowForTesting([now] { return now; });
    }

    std::shared_ptr<FakeCampaignResourcesProvider> resources = std::make_shared<FakeCampaignResourcesProvider>();
    std::shared_ptr<ClassicCampaignStub> classic = std::make_shared<ClassicCampaignStub>();
};

// The campaign opens at RequiredStars classic stars, and never without a classic campaign.
TEST_F(SpecialCampaignTest, OpensWhenTheClassicCampaignHasTheRequiredStars) {
    auto campaign = Start();
    struct Case {
        std::optional<int> stars;  // nothing: no classic campaign
        bool available;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{4, false}, Case{5, true}, Case{6, true}}) {
        GameServices::Clear();
        if (c.stars) {
            classic->stars = *c.stars;
            GameServices::RegisterService<IClassicCampaignProgression>(classic);
        }
        EXPECT_EQ(campaign->IsAvailable(), c.available) << (c.stars ? std::to_string(*c.stars) : "none");
    }
    EXPECT_EQ(campaign->RequiredStars(), 5);
}

// An offer starting on 20 December for 7 days runs from 00:00 local that day to 00:00 on the
// 27th, which is not yet past; it is available only in between, enabled and not bought.
TEST_F(SpecialCampaignTest, AnOfferRunsFromMidnightOfItsStartDayForItsDurationInDays) {
    auto campaign = Start();
    struct Case {
        Clock::time_point now;
        bool started, expired, available;
    };
    const Case cases[] = {
        {Local(2021, 12, 19, 23, 59, 59), false, false, false}, {Local(2021, 12, 20), true, false, true},
        {Local(2021, 12, 23, 12), true, false, true},           {Local(2021, 12, 27), true, false, true},
        {Local(2021, 12, 27, 0, 0, 1), true, true, false},
    };
    for (const auto& c : cases) {
        At(c.now);
        const auto offers = campaign->GetPackageOffers();
        ASSERT_EQ(offers.size(), 1u);
        const auto& offer = *offers.front();
        const auto when = std::to_string(Clock::to_time_t(c.now));
        EXPECT_EQ(offer.HasStarted(), c.started) << when;
        EXPECT_EQ(offer.IsExpired(), c.expired) << when;
        EXPECT_EQ(offer.IsAvailable(), c.available) << when;
        EXPECT_EQ(offer.RemainingTime(), Local(2021, 12, 27) - c.now) << when;
    }
    const auto start = campaign->GetPackageOffers().front()->StartDate();
    EXPECT_EQ(std::vector<int>({start.Year, start.Month, start.Day, start.Hour}), std::vector<int>({2021, 12, 20, 0}));

    // Disabled, or bought: never available.
    At(Local(2021, 12, 23));
    SetOffers({Offer("Winter", "2021-12-20", 7, false)});
    EXPECT_FALSE(Start()->GetPackageOffers().front()->IsAvailable());
    SetOffers({Offer("Winter", "2021-12-20", 7)});
    auto bought = Start();
    bought->GetPackageResourcesProvider("Winter")->PackProgressDao().Bought = true;
    EXPECT_TRUE(bought->GetPackageOffers().front()->WasBought());
    EXPECT_FALSE(bought->GetPackageOffers().front()->IsAvailable());
}

// A start that is not a "yyyy-MM-dd" day is no offer: it never starts or ends, has no time left,
// and the log names it.
TEST_F(SpecialCampaignTest, AnOfferWhoseStartDoesNotParseIsNoOffer) {
    At(Local(2021, 12, 23));
    for (const char* start : {"", "2021-13-01", "2021-02-30", "20-12-2021", "2021-12-20T00:00", "yesterday"}) {
        SetOffers({Offer("Winter", start, 7)});
        Engine::Testing::LogCapture log;
        auto offers = Start()->GetPackageOffers();
        ASSERT_EQ(offers.size(), 1u) << start;
        const auto& offer = *offers.front();
        EXPECT_FALSE(offer.HasStarted()) << start;
        EXPECT_FALSE(offer.IsExpired()) << start;
        EXPECT_FALSE(offer.IsAvailable()) << start;
        EXPECT_EQ(offer.RemainingTime(), Clock::duration::zero()) << start;
        EXPECT_FALSE(offer.StartTime()) << start;
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\"" + std::string(start) + "\"")) << start;
    }
}

// An offer built while the campaign is closed stays unavailable, even once the stars are won; a
// new call sees the new state.
TEST_F(SpecialCampaignTest, AnOfferKeepsTheAvailabilityOfTheMomentItWasBuilt) {
    At(Local(2021, 12, 23));
    classic->stars = 4;
    auto campaign = Start();
    const auto early = campaign->GetPackageOffers().front();
    classic->stars = 5;
    EXPECT_FALSE(early->IsAvailable());
    EXPECT_TRUE(campaign->GetPackageOffers().front()->IsAvailable());
}

// Init models every configured package (an id without configuration is left out), counts the
// completed ones, and the campaign's own questions answer as an open campaign.
TEST_F(SpecialCampaignTest, InitModelsThePackagesAndCountsTheCompletedOnes) {
    for (const auto* level : {"levelId_w1", "levelId_w2", "levelId_s1"}) CompleteLevel(level);
    auto campaign = Start();
    EXPECT_TRUE(campaign->GetPackageResourcesProvider("Winter"));
    EXPECT_TRUE(campaign->GetPackageResourcesProvider("Seaside"));
    EXPECT_FALSE(campaign->GetPackageResourcesProvider("Missing"));
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 1);
    EXPECT_EQ(resources->cacheCalls, 1);
    EXPECT_TRUE(campaign->IsPackageUnlocked("Seaside"));
    EXPECT_FALSE(campaign->IsPackageCompleted("Winter")) << "completion is the package model's";
    EXPECT_EQ(campaign->GetPackageCost("Winter"), -1);

    CompleteLevel("levelId_s2");
    campaign->MarkLevelAsCompleted("levelId_s2", "Seaside");
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 2);

    campaign->GoToCampaignScene(nullptr);
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_EQ(sceneLoader->loads[0].bundle, "map-special");
    EXPECT_EQ(sceneLoader->loads[0].scene, "MapSpecial");
    campaign->Dispose();
    EXPECT_EQ(resources->disposeCalls, 1);
    EXPECT_FALSE(campaign->GetPackageResourcesProvider("Winter"));
}

// A reward is paid once, with the VIP bonus for a VIP player, and its claim is stored by the pay
// itself, at the moment the pay chooses (the coins are saved first). A claim that cannot be
// stored, or a package without its reward entry, pays nothing; the log names the package.
TEST_F(SpecialCampaignTest, APackageRewardIsPaidOnceWithItsClaimStoredByThePay) {
    auto campaign = Start();
    struct Case {
        bool vip;
        int amount;
    };
    for (const Case& c : {Case{true, 50}, Case{false, 30}}) {
        Quintara::Persistence::PackageRewardDao::MarkRewardAsNotClaimed(*database, "Winter");
        std::vector<int> paid;
        std::vector<bool> claimedBeforeStore, claimedAfterStore;
        auto pay = [&](int amount, const std::function<bool()>& storeClaim) {
            paid.push_back(amount);
            claimedBeforeStore.push_back(
                Quintara::Persistence::PackageRewardDao::IsPackageRewardClaimed(*database, "Winter"));
            const bool stored = storeClaim();
            claimedAfterStore.push_back(
                Quintara::Persistence::PackageRewardDao::IsPackageRewardClaimed(*database, "Winter"));
            return stored;
        };
        EXPECT_EQ(SpecialPackageRewards::Claim(*database, *campaign, "Winter", c.vip, pay), c.amount);
        EXPECT_EQ(SpecialPackageRewards::Claim(*database, *campaign, "Winter", c.vip, pay), std::nullopt);
        EXPECT_EQ(paid, std::vector<int>{c.amount});
        EXPECT_EQ(claimedBeforeStore, std::vector<bool>{false}) << "the claim was stored before the pay chose to";
        EXPECT_EQ(claimedAfterStore, std::vector<bool>{true});
    }

    Engine::Testing::LogCapture log;
    Quintara::Persistence::PackageRewardDao::MarkRewardAsNotClaimed(*database, "Winter");
    EXPECT_EQ(SpecialPackageRewards::Claim(*database, *campaign, "Winter", true,
                                           [](int, const std::function<bool()>&) { return false; }),
              std::nullopt)
        << "a pay whose claim was not stored";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The claim of \"Winter\" could not be stored"));

    bool paid = false;
    EXPECT_EQ(SpecialPackageRewards::Claim(*database, *campaign, "Seaside", true,
                                           [&](int, const std::function<bool()>& storeClaim) {
                                               paid = true;
                                               return storeClaim();
                                           }),
              std::nullopt);
    EXPECT_FALSE(paid);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"Seaside\" has no reward entry"));
    EXPECT_FALSE(database->GetObjectOrDefault<Quintara::Persistence::PackageRewardDao>("PackageId", "Seaside"));
}

// Numbers and flags may come as text; a record of the wrong shape is refused.
TEST(SpecialCampaignOffersConfigTest, ReadsNumbersGivenAsTextAndRefusesRecordsOfTheWrongShape) {
    using Reader = KVKit::RemoteConfigRecordReader<SpecialCampaignOffersConfig>;
    const auto record = Reader::Read(
        R"({"RequiredStars": "3", "Offers": [{"IsEnabled": "true", "PackageId": "Winter", "OfferDuration": 2.5}],
            "Rewards": {"Winter": {"SoftCurrencyReward": 100, "SoftCurrencyRewardVipBonus": 50}}})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->RequiredStars, 3);
    ASSERT_EQ(record->Offers.size(), 1u);
    EXPECT_TRUE(record->Offers[0].IsEnabled);
    EXPECT_DOUBLE_EQ(record->Offers[0].OfferDuration, 2.5);
    EXPECT_EQ(record->Rewards.at("Winter").SoftCurrencyRewardVipBonus, 50);
    for (const char* wrong : {R"([])", R"({"Offers": {"a": 1}})", R"({"Rewards": []})", R"({"RequiredStars": [1]})"})
        EXPECT_ANY_THROW(Reader::Read(wrong)) << wrong;
}

// The shipped record gives every package on the shipped special campaign's path a reward.
TEST(SpecialCampaignOffersConfigTest, TheShippedRecordRewardsEveryPackageOfTheShippedPath) {
    const std::string assets = QUINTARA_TEST_ASSETS;
    std::ifstream defaultsFile(assets + "/resources/KVRemoteConfig/RemoteConfigDefaults.json");
    std::ifstream campaignFile(assets + "/content/seasonal/campaign.json");
    ASSERT_TRUE(defaultsFile && campaignFile);
    const auto defaults = nlohmann::json::parse(defaultsFile);
    const auto campaign = nlohmann::json::parse(campaignFile);
    const auto record = KVKit::RemoteConfigRecordReader<SpecialCampaignOffersConfig>::Read(
        defaults.at(SpecialCampaignOffersConfig::Key).dump());
    ASSERT_TRUE(record);
    ASSERT_FALSE(campaign.at("CampaignPackageIds").empty());
    for (const auto& id : campaign.at("CampaignPackageIds"))
        EXPECT_TRUE(record->Rewards.count(id.get<std::string>())) << id;
}

}  // namespace
