/*
 * Drives the classic and expert progressions over a small in-memory campaign and checks what they
 * report: open packages, stars and crowns, prices, signals, analytics events and opened scenes.
 * The stored level rows feed all of it. Rows written before Start() are picked up by Init, while
 * later completions go through Play(), which stores the row and then tells the campaign. Signals
 * and analytics are flattened to text lines, so that a test compares content and order in one
 * step. Remote values are set before the progression is made.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "campaigns/CampaignLib.h"
#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/ExpertCampaignProgression.h"
#include "campaigns/ExpertCampaignService.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/NewLevelCompleted.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/PackageUnlocked.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::ServiceLocator::GameServices;

// A classic campaign over a path P0..P5 of one level each ("levelId_<k>") and two extra packages.
class MapCampaignTest : public CampaignFixture {
protected:
    void SetUp() override {
        // The base goes first, because the listeners below are added on its dispatcher.
        CampaignFixture::SetUp();
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "classic";
        for (int k = 0; k < 6; ++k) {
            // With k = 3 this gives package "P3" holding just "levelId_3". One completed level
            // therefore completes a whole package, and the path moves one step per Play().
            const std::string id = "P" + std::to_string(k);
            resources->config->CampaignPackageIds.push_back(id);
            resources->packages[id] = Package(id, {"levelId_" + std::to_string(k)});
        }
        // The extras stand in a list of their own, so they have no position on the path and no
        // next package.
        resources->config->ExtraPackageIds = {"X0", "X1"};
        resources->packages["X0"] = Package("X0", {"levelId_x0"});
        resources->packages["X1"] = Package("X1", {"levelId_x1"});
        // Both listeners write into the same vector, so a test also sees in which order the two
        // kinds of signal arrive.
        signalLog_ = dispatcher->AddScopedListener<NewLevelCompleted>([this](const NewLevelCompleted* s) {
            signals.push_back("NewLevelCompleted " + s->LevelId + " " + s->PackageId);
        });
        unlockLog_ = dispatcher->AddScopedListener<PackageUnlocked>(
            [this](const PackageUnlocked* s) { signals.push_back("PackageUnlocked " + s->PackageId); });
    }

    // Await() tells that the task has ended, not that it succeeded: the expert creator test below
    // awaits a faulted task and gets true as well. That is why Result() is read here too. EXPECT
    // is used because a function that returns a value cannot contain a GoogleTest ASSERT.
    std::shared_ptr<ClassicCampaignProgression> Start() {
        auto campaign = std::make_shared<ClassicCampaignProgression>(resources);
        auto init = campaign->Init();
        EXPECT_TRUE(Await(init));
        init.Result();
        return campaign;
    }
    // The level's row stored as completed, then the campaign told, as the puzzle screen does.
    void Play(MapCampaignProgression& campaign, const std::string& levelId, const std::string& packageId) {
        // A package's completion is read from the rows of its levels, so the row has to be there
        // before the campaign looks at the package.
        CompleteLevel(levelId);
        campaign.MarkLevelAsCompleted(levelId, packageId);
    }
    // Turns each event recorded since the last recorder->Clear() into one line, the name followed
    // by " key: value" for each parameter. Finishing P0 gives "pack_finished game_level_type: P0".
    // Numbers are cut to int, so a fraction would not show in a comparison.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& record : recorder->OfKind(AnalyticsRecorder::Kind::Event)) {
            std::string line = record.name;
            for (const auto& parameter : record.parameters) {
                line += " " + parameter.parameterKey + ": ";
                if (auto* text = parameter.Text()) line += *text;
                if (auto number = parameter.Number()) line += std::to_string(static_cast<int>(*number));
            }
            names.push_back(line);
        }
        return names;
    }

    // Made with the fixture, hence new for each test. Tests change it before Start(), for example
    // by erasing a package or dropping the configuration.
    std::shared_ptr<FakeCampaignResourcesProvider> resources = std::make_shared<FakeCampaignResourcesProvider>();
    std::vector<std::string> signals;
    // Members are destroyed in reverse order, so these subscriptions go before the vector their
    // listeners write to. Keep them declared after it.
    Engine::Subscription signalLog_, unlockLog_;
};

TEST_F(MapCampaignTest, AFreshPlayerHasTheFirstPathPackageAndTheExtrasUnlocked) {
    auto campaign = Start();
    // The index is a zero-based position in CampaignPackageIds, so 0 with nothing completed means
    // that P0 is open.
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 0);
    EXPECT_TRUE(campaign->IsPackageUnlocked("P0"));
    EXPECT_FALSE(campaign->IsPackageUnlocked("P1"));
    EXPECT_TRUE(campaign->IsPackageUnlocked("X0"));
    // An id found on neither list is answered as unlocked, like an extra. A false answer thus
    // speaks of a path package not reached yet, and true does not prove that the package exists.
    EXPECT_TRUE(campaign->IsPackageUnlocked("Elsewhere"));
    EXPECT_FALSE(campaign->IsNextPackageUnlocked("P0"));
    EXPECT_FALSE(campaign->IsPreviousPackageUnlocked("P0"));  // the first one answers its completion
    EXPECT_TRUE(campaign->IsPreviousPackageUnlocked("P1"));
    EXPECT_EQ(campaign->GetLastUnlockedPackageResourcesProvider()->Id, "P0");
    EXPECT_EQ(campaign->GetNextPackageResourcesProvider("P0")->Id, "P1");
    // The path ends at P5, and X0 is not on it; both cases answer a null pointer that callers have
    // to expect.
    EXPECT_EQ(campaign->GetNextPackageResourcesProvider("P5"), nullptr);
    EXPECT_EQ(campaign->GetNextPackageResourcesProvider("X0"), nullptr);
    // Six path packages and two extras.
    EXPECT_EQ(campaign->TotalPackages(), 8);
    EXPECT_EQ(campaign->CurrentStars(), 0);
    EXPECT_TRUE(campaign->GetPackageResourcesProvider("X0")->IsVip());
    EXPECT_EQ(resources->cacheCalls, 1);
    // Capturing starts here so that the error can be tied to the one call that follows.
    Engine::Testing::LogCapture log;
    EXPECT_FALSE(campaign->IsNextPackageUnlocked("X0"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Trying to get next package of a vip package 'X0'"));
}

TEST_F(MapCampaignTest, CompletingAPackageUnlocksTheNextAlongThePath) {
    auto campaign = Start();
    Play(*campaign, "levelId_0", "P0");
    // The PackageUnlocked signal names the package that was just completed, P0, and not the one
    // that opened. The analytics event "pack_unlocked" below names the opened one, P1.
    EXPECT_EQ(signals, (std::vector<std::string>{"NewLevelCompleted levelId_0 P0", "PackageUnlocked P0"}));
    // One completion gives up to three events: the finished package, the opened package, and an
    // event whose name carries the opened package's id in lower case.
    EXPECT_EQ(Events(), (std::vector<std::string>{"pack_finished game_level_type: P0",
                                                  "pack_unlocked game_level_type: P1", "pack_unlocked_p1"}));
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 1);
    EXPECT_EQ(campaign->GetLastUnlockedPackageResourcesProvider()->Id, "P1");
    EXPECT_TRUE(campaign->IsPackageUnlocked("P1"));
    EXPECT_TRUE(campaign->IsNextPackageUnlocked("P0"));
    EXPECT_EQ(campaign->CurrentStars(), 1);
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 1);
    EXPECT_TRUE(PackRow("P0")->Completed);

    // Packages at positions 1 to 4 have an unlock event of their own; position 5 does not.
    for (int k = 1; k < 5; ++k) Play(*campaign, "levelId_" + std::to_string(k), "P" + std::to_string(k));
    // Drops what P0 to P4 produced, so that the lists below hold the outcome of the last package
    // alone.
    recorder->Clear();
    signals.clear();
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 5);
    Play(*campaign, "levelId_5", "P5");
    // The signal is sent for P5 although no package follows it, whereas the analytics side reports
    // no unlock.
    EXPECT_EQ(signals, (std::vector<std::string>{"NewLevelCompleted levelId_5 P5", "PackageUnlocked P5"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"pack_finished game_level_type: P5"}));
    // The index stops at the last package: the last unlocked one stays the last, never the first.
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 5);
    EXPECT_EQ(campaign->GetLastUnlockedPackageResourcesProvider()->Id, "P5");
    // No package follows P5, yet the answer is true once P5 is completed. Do not take true as a
    // promise that GetNextPackageResourcesProvider() returns something.
    EXPECT_TRUE(campaign->IsNextPackageUnlocked("P5"));
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 6);

    // A recount from the stored rows has to agree with the numbers reached step by step.
    campaign->RefreshCurrentProgression();
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 5);
    EXPECT_EQ(campaign->CurrentStars(), 6);
}

TEST_F(MapCampaignTest, TheFourthPackagesUnlockHasItsOwnEventAndTheFifthsNot) {
    // Stored before Start(), so Init itself has to arrive at index 3. The recorder is not cleared
    // afterwards, and the list below starts with P3, which shows that this catching up reports no
    // package events for P0 to P2.
    for (int k = 0; k < 3; ++k) CompleteLevel("levelId_" + std::to_string(k));
    auto campaign = Start();
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 3);
    Play(*campaign, "levelId_3", "P3");
    EXPECT_EQ(Events(), (std::vector<std::string>{"pack_finished game_level_type: P3",
                                                  "pack_unlocked game_level_type: P4", "pack_unlocked_p4"}));
    recorder->Clear();
    Play(*campaign, "levelId_4", "P4");
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"pack_finished game_level_type: P4", "pack_unlocked game_level_type: P5"}));
}

TEST_F(MapCampaignTest, AnExtraPackageCountsACrownButMovesNothingOnThePath) {
    auto campaign = Start();
    Play(*campaign, "levelId_x0", "X0");
    // Only the level signal is sent. PackageUnlocked belongs to progress along the path.
    EXPECT_EQ(signals, (std::vector<std::string>{"NewLevelCompleted levelId_x0 X0"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"pack_finished game_level_type: X0"}));
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 1);
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 0);
}

TEST_F(MapCampaignTest, TheRefreshFollowsTheChainOfCompletePackagesFromTheStart) {
    // P0 and P2 are complete with P1 still open between them. The chain stops at the gap, which
    // gives index 1, while the completed packages are counted wherever they lie: P0, P2 and X1
    // make 3.
    CompleteLevel("levelId_0");
    CompleteLevel("levelId_2");
    CompleteLevel("levelId_x1");
    auto campaign = Start();
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 1);
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 3);
    EXPECT_EQ(campaign->CurrentStars(), 3);
    const auto properties = recorder->OfKind(AnalyticsRecorder::Kind::UserProperty);
    ASSERT_FALSE(properties.empty());
    // The last property recorded has to carry the final count, as text; earlier ones are left
    // unchecked.
    EXPECT_EQ(properties.back().name, "stars_number");
    EXPECT_EQ(properties.back().value, "3");

    // With all six complete the chain has no open package to stop at, and the index is held at 5,
    // the last valid position.
    for (int k = 0; k < 6; ++k) CompleteLevel("levelId_" + std::to_string(k));
    campaign->RefreshCurrentProgression();
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 5);
}

TEST_F(MapCampaignTest, APathPackageWithoutItsModelIsSkippedWithAnError) {
    // The id stays in CampaignPackageIds and only the model is gone, so the positions of the later
    // packages do not shift.
    resources->packages.erase("P1");
    CompleteLevel("levelId_0");
    auto campaign = Start();
    EXPECT_EQ(campaign->GetPackageResourcesProvider("P1"), nullptr);
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 1);  // P1 does not break the chain; P2 is open

    Engine::Testing::LogCapture log;
    Play(*campaign, "levelId_2", "P2");
    // P2 keeps position 2 although P1 has no model, so completing it leads to position 3, which is
    // P3.
    EXPECT_EQ(campaign->LastUnlockedPackageIndex(), 3);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Package P1 on the path has no model"));
    EXPECT_FALSE(campaign->IsPackageCompleted("P1"));
    // No row is stored for levelId_1 here. The call alone raises the stars from 2, for levels 0
    // and 2, to 3.
    campaign->MarkLevelAsCompleted("levelId_1", "P1");  // no crash; counted as a star
    EXPECT_EQ(campaign->CurrentStars(), 3);
}

TEST_F(MapCampaignTest, InitFailsWithoutACampaignConfiguration) {
    resources->config = nullptr;
    auto campaign = std::make_shared<ClassicCampaignProgression>(resources);
    auto init = campaign->Init();
    // Checked without Await: the failure has to be there as soon as Init() returns.
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_TRUE(init.IsFaulted());
}

TEST_F(MapCampaignTest, PricesAndReleaseDatesComeFromTheRemoteRecords) {
    // One row holds the raw text of both remote records and the answers expected for P0 and P1. A
    // cost of -1 stands for no price.
    struct Case {
        const char* name;
        std::string cost, date;
        int p0Cost, p1Cost;
        std::string p0Date, p1Date;  // yyyy-MM-dd, "min" for the minimum date
    };
    // Where both are given, an override wins over the campaign's default: P0 has no entry of its
    // own and costs 50, while P1 costs 70. Dates work the same way but must be real days in the
    // full form: "2030-1-2" lacks its leading zeros and "2031-02-30" is not in the calendar, so
    // both end at the minimum date.
    const std::vector<Case> cases = {
        {"inactive records", R"({"IsActive":false,"DefaultValue":{"classic":50}})",
         R"({"IsActive":false,"DefaultValue":{"classic":"2030-01-01"}})", -1, -1, "min", "min"},
        {"active, nothing for this campaign", R"({"IsActive":true,"DefaultValue":{"expert":50}})",
         R"({"IsActive":true,"DefaultValue":{"expert":"2030-01-01"}})", -1, -1, "min", "min"},
        {"defaults and overrides",
         R"({"IsActive":true,"DefaultValue":{"classic":50},"PackCostOverride":{"classic":{"P1":70}}})",
         R"({"IsActive":true,"DefaultValue":{"classic":"2030-01-02"},"PackDateOverride":{"classic":{"P1":"2031-02-28"}}})",
         50, 70, "2030-01-02", "2031-02-28"},
        {"bad dates fall back to the minimum date", R"({"IsActive":true})",
         R"({"IsActive":true,"DefaultValue":{"classic":"2030-1-2"},"PackDateOverride":{"classic":{"P1":"2031-02-30"}}})",
         -1, -1, "min", "min"},
        {"numbers and flags as quoted text",
         R"({"IsActive":"true","DefaultValue":{"classic":"50"},"PackCostOverride":{"classic":{"P1":"70"}}})",
         R"({"IsActive":"True","DefaultValue":{"classic":"2030-01-02"}})", 50, 70, "2030-01-02", "2030-01-02"},
        {"malformed records", R"({"IsActive":"yes"})", "not json", -1, -1, "min", "min"},
    };
    // A date such as 2031-02-28 takes 10 characters and the terminator, which fits the buffer;
    // snprintf would cut anything longer.
    auto text = [](const KVKit::DateTime& date) {
        if (date.Year == 1 && date.Month == 1 && date.Day == 1) return std::string("min");
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
        return std::string(buffer);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture quiet;
        // The whole map is replaced and a new progression started for each row, so no record
        // carries over from the row before.
        remoteConfig->values = {{"PackCostRemoteConfig", c.cost}, {"PackReleaseDateRemoteConfig", c.date}};
        auto campaign = Start();
        EXPECT_EQ(campaign->GetPackageCost("P0"), c.p0Cost);
        EXPECT_EQ(campaign->GetPackageCost("P1"), c.p1Cost);
        // The price is asked for through the campaign and through the package model, and the two
        // have to agree.
        EXPECT_EQ(campaign->GetPackageResourcesProvider("P1")->Cost(), c.p1Cost);
        EXPECT_EQ(text(campaign->GetPackageReleaseDate("P0")), c.p0Date);
        EXPECT_EQ(text(campaign->GetPackageResourcesProvider("P1")->ReleaseDate()), c.p1Date);
    }
}

TEST_F(MapCampaignTest, TheShippedDefaultsPriceAndDateNothing) {
    std::ifstream file(std::string(QUINTARA_TEST_ASSETS) + "/resources/KVRemoteConfig/RemoteConfigDefaults.json");
    std::stringstream text;
    text << file.rdbuf();
    // Parsing an empty text throws, so an assets file that cannot be read fails the test here. A
    // key missing from the file throws in at() below.
    const auto defaults = nlohmann::json::parse(text.str());
    // As the framework hands the defaults out: every number and flag as quoted text.
    auto asDefault = [&](const char* key) { return KVKit::RemoteConfigSystem::ToDefaultText(defaults.at(key).dump()); };
    remoteConfig->values = {{"PackCostRemoteConfig", asDefault("PackCostRemoteConfig")},
                            {"PackReleaseDateRemoteConfig", asDefault("PackReleaseDateRemoteConfig")},
                            {"ExpertRemoteConfig", asDefault("ExpertRemoteConfig")}};
    auto campaign = Start();
    // These two guards matter: an unreadable record also leads to -1 and the minimum date, as the
    // malformed case above shows, so without them the checks below could pass for the wrong
    // reason.
    ASSERT_TRUE(campaign->PackageCostRemoteConfig());
    ASSERT_TRUE(campaign->PackageReleaseDateRemoteConfig());
    EXPECT_EQ(campaign->GetPackageCost("P3"), -1);
    EXPECT_EQ(campaign->GetPackageReleaseDate("P3").Year, 1);
    ExpertCampaignProgression expert(resources);
    // The expected number comes from the same file, so changing the shipped threshold needs no
    // change here. No Init has run: the configuration is available right after construction.
    EXPECT_EQ(expert.Config().StarsToUnlock, defaults.at("ExpertRemoteConfig").at("StarsToUnlock").get<int>());
}

TEST_F(MapCampaignTest, BuyingAPackageSpendsItsPriceOnceAndStoresIt) {
    // P1 and P4 take the default of 100, P2 is free at 0, and P3 has no price at -1.
    remoteConfig->values = {{"PackCostRemoteConfig", R"({"IsActive":true,"DefaultValue":{"classic":100},
                                                        "PackCostOverride":{"classic":{"P2":0,"P3":-1}}})"}};
    auto credit = std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    // Enough for one purchase at 100 but not for two: 50 remain after P1, so P4 is refused.
    credit->Balance = 150;
    credit->Install();
    auto campaign = Start();
    std::vector<std::string> outcomes;
    auto buy = [&](const std::string& id) {
        campaign->TryBuyPackage(
            id, [&] { outcomes.push_back(id + " bought"); }, [&] { outcomes.push_back(id + " refused"); });
    };
    buy("P1");
    buy("P1");  // already bought: nothing spent
    buy("P4");  // 50 left
    buy("P2");  // free
    buy("P3");  // no price
    buy("Nowhere");
    // Six calls give five outcomes, because an id the campaign does not know calls neither
    // callback. Code that waits for one of them must not pass such an id.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"P1 bought", "P1 bought", "P4 refused", "P2 bought", "P3 refused"}));
    EXPECT_EQ(credit->Balance, 50);
    // P2 was bought for 0 without a transaction, though its row is stored and its event recorded
    // like those of a paid package.
    ASSERT_EQ(credit->Transactions.size(), 1u);
    EXPECT_EQ(credit->Transactions[0].Reason, "Package Purchase");
    EXPECT_TRUE(PackRow("P1")->Bought);
    EXPECT_TRUE(PackRow("P2")->Bought);
    EXPECT_FALSE(PackRow("P4")->Bought);
    // P1 appears once: the repeated purchase calls the success callback but records no second
    // event.
    EXPECT_EQ(Events(), (std::vector<std::string>{"pack_purchased_sc game_level_type: P1",
                                                  "pack_purchased_sc game_level_type: P2"}));
}

TEST_F(MapCampaignTest, TheCampaignOpensItsMapItsLevelSelectionAndItsHowToPages) {
    auto campaign = Start();
    campaign->GoToCampaignScene(nullptr);
    campaign->GoToLevelSelectScene(campaign->GetPackageResourcesProvider("P2"));
    campaign->OpenCampaignPagedTutorial();
    ASSERT_EQ(sceneLoader->loads.size(), 3u);
    EXPECT_EQ(sceneLoader->loads[0].bundle + "/" + sceneLoader->loads[0].scene, "map-classic/MapClassic");
    EXPECT_EQ(sceneLoader->loads[1].bundle + "/" + sceneLoader->loads[1].scene, "level-select/LevelSelect");
    // The loader keeps the arguments by their base type; the cast gives null if another kind was
    // passed, which the next line catches.
    auto args = std::dynamic_pointer_cast<LevelSelectSceneArguments>(sceneLoader->loads[1].args);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->PackageResourcesProvider->Id, "P2");
    EXPECT_EQ(args->CampaignProgression, campaign);
    EXPECT_EQ(sceneLoader->loads[2].bundle + "/" + sceneLoader->loads[2].scene,
              "popup-paged-tutorial/PopupPagedTutorial");
    // The tutorial is loaded on top of the scene already open instead of replacing it.
    EXPECT_EQ(sceneLoader->loads[2].mode, Engine::LoadSceneMode::Additive);

    // Disposing passes on to the resources provider once and drops the package models, so lookups
    // give null from then on.
    campaign->Dispose();
    EXPECT_EQ(resources->disposeCalls, 1);
    EXPECT_EQ(campaign->GetPackageResourcesProvider("P2"), nullptr);
}

TEST_F(MapCampaignTest, TheExpertCampaignOpensPastItsFirstPackageOnlyWithFullAccess) {
    // The feature is switched off and no star has been earned, so the unlocked answers below can
    // come only from full access.
    remoteConfig->values = {
        {"ExpertRemoteConfig", R"({"FeatureEnabled":false,"CanUnlockWithStars":true,"StarsToUnlock":2})"}};
    auto classic = Start();
    GameServices::RegisterService<IClassicCampaignProgression>(classic);
    auto expert = std::make_shared<ExpertCampaignProgression>(resources);
    auto init = expert->Init();
    ASSERT_TRUE(Await(init));
    GameServices::RegisterService<IExpertCampaignProgression>(expert);

    // This edition grants full access on construction.
    EXPECT_TRUE(expert->HasFullExpertAccess());
    EXPECT_TRUE(expert->IsUnlocked());
    EXPECT_TRUE(expert->IsPackageUnlocked("P0"));
    // Full access opens the campaign, not its path: P0's level is still open, so P1 stays locked.
    EXPECT_FALSE(expert->IsPackageUnlocked("P1"));  // the map rule
    EXPECT_TRUE(expert->IsPackageUnlocked("X0"));
    EXPECT_EQ(expert->Type(), CampaignType::Expert);

    // "expert_mode_discovered" once, on the classic completion that reaches the threshold.
    Play(*classic, "levelId_x0", "X0");
    Play(*classic, "levelId_x1", "X1");
    Play(*classic, "levelId_0", "P0");
    // The threshold is 2, so X1's level reaches it, the second one played, and P0's passes it
    // without a second event. Extras count towards it as well.
    int discovered = 0;
    for (const auto& event : Events())
        if (event.rfind("expert_mode_discovered", 0) == 0) ++discovered;
    EXPECT_EQ(discovered, 1);
    EXPECT_EQ(CampaignLib::GetCurrentCrowns(), 3);  // the expert campaign shares the rows here
    // Both registered campaigns are built on the same resources and have 6 + 2 packages each,
    // which makes 16.
    EXPECT_EQ(CampaignLib::GetTotalCrowns(), 16);
}

TEST_F(MapCampaignTest, WithOnlyTheClassicCampaignTheCrownsAreItsOwn) {
    CompleteLevel("levelId_0");
    auto classic = Start();
    GameServices::RegisterService<IClassicCampaignProgression>(classic);
    EXPECT_EQ(CampaignLib::GetCurrentCrowns(), 1);
    // With no expert campaign registered the total is the classic one's alone, 6 + 2.
    EXPECT_EQ(CampaignLib::GetTotalCrowns(), 8);
}

TEST_F(MapCampaignTest, TheExpertCreatorRegistersTheCampaignOnlyOnceItsInitSucceeded) {
    struct Case {
        const char* name;
        bool provider;
        bool config;  // the provider has a campaign configuration
        bool faulted;
        bool registered;
    };
    const Case cases[] = {
        {"started and registered", true, true, false, true},
        {"a failing Init registers nothing", true, false, true, false},
        {"no provider: nothing", false, true, false, false},
    };
    // A row without a configuration sets the pointer to null, so the original is kept here for
    // rows that need it.
    const auto savedConfig = resources->config;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before registered; otherwise the failing row would find the expert
        // campaign of the first one.
        GameServices::RegisterService<IExpertCampaignProgression>(nullptr);
        resources->config = c.config ? savedConfig : nullptr;
        auto made = ExpertCampaignService::InitializeExpertCampaignProgressionService(
            c.provider ? resources : std::shared_ptr<FakeCampaignResourcesProvider>());
        ASSERT_TRUE(Await(made));
        EXPECT_EQ(made.IsFaulted(), c.faulted);
        auto registered = GameServices::GetService<IExpertCampaignProgression>();
        EXPECT_EQ(registered != nullptr, c.registered);
        if (c.registered) {
            // The task hands back the very object that was registered, not a second one.
            EXPECT_EQ(registered, made.Result());
            EXPECT_EQ(registered->Type(), CampaignType::Expert);
            EXPECT_TRUE(registered->IsPackageUnlocked("P0"));  // Init read the map
            made.Result()->Dispose();
        } else if (!c.faulted) {
            // A missing provider is not an error: the task succeeds with a null result, so callers
            // have to check the result as well as the fault.
            EXPECT_EQ(made.Result(), nullptr);
        }
    }
}

}  // namespace
