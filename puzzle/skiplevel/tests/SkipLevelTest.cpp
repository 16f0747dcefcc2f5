#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/NonogramRewardLib.h"
#include "economy/testsupport/ScriptedStoreShop.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "nonogram/board/NonogramBoard.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/skiplevel/SkipLevelController.h"
#include "puzzle/skiplevel/SkipLevelRemoteConfig.h"
#include "puzzle/skiplevel/UISkipLevelButton.h"
#include "puzzle/skiplevel/UISkipLevelPopup.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"

namespace {

using namespace LevelScreenTesting;
using Quintara::Campaign::CampaignType;
using Quintara::Nonogram::NonogramBottomHud;
using Quintara::Nonogram::SkipLevelController;
using Quintara::Nonogram::UISkipLevelButton;
using Quintara::Nonogram::UISkipLevelPopup;

std::string Record(bool enabled, const std::string& productId, int triggerSeconds = 600, bool allowVipPacks = true) {
    return R"({"IsEnabled":)" + std::string(enabled ? "true" : "false") + R"(,"ProductId":")" + productId +
           R"(","TimeToTriggerPopupInSeconds":)" + std::to_string(triggerSeconds) + R"(,"AllowVipPacks":)" +
           (allowVipPacks ? "true" : "false") + "}";
}

// The record as the built-in defaults carry it (flags and numbers quoted) reads as the plain one;
// an empty product is none, and absent fields keep their defaults.
TEST(SkipLevelRemoteConfigTest, QuotedFlagsAndNumbersReadAsPlainOnes) {
    using Reader = KVKit::RemoteConfigRecordReader<Quintara::Nonogram::SkipLevelRemoteConfig>;
    for (const char* text :
         {R"({"IsEnabled":"true","ProductId":"skip","TimeToTriggerPopupInSeconds":"300","AllowVipPacks":"false"})",
          R"({"IsEnabled":true,"ProductId":"skip","TimeToTriggerPopupInSeconds":300,"AllowVipPacks":false})"}) {
        const auto record = Reader::Read(text);
        ASSERT_TRUE(record) << text;
        EXPECT_TRUE(record->IsEnabled);
        EXPECT_EQ(record->ProductId, "skip");
        EXPECT_EQ(record->TimeToTriggerPopupInSeconds, 300);
        EXPECT_FALSE(record->AllowVipPacks);
        EXPECT_EQ(record->DisallowPacks, std::vector<std::string>{"First_Steps"});
    }
    const auto none = Reader::Read(R"({"ProductId":""})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->ProductId);
    EXPECT_FALSE(none->IsEnabled);
    EXPECT_EQ(none->TimeToTriggerPopupInSeconds, 600);
    EXPECT_FALSE(Reader::Read(R"({"DisallowPacks":"First_Steps"})")) << "a list of the wrong kind";
}

// A classic level of the package Pack_1 whose skip the scripted store sells at 0,99 €.
class SkipLevelTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        Quintara::Persistence::KVPlayerPrefs::SetInstance(
            std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>());
        remoteConfig->values["SkipLevelRemoteConfig"] = Record(true, "skip_level");
        campaign->config = std::make_shared<Quintara::Content::CampaignConfig>();
        campaign->config->Id = "classic";
        package->SetCampaignProgression(campaign);
        package->SetPackageConfig(std::make_shared<Quintara::Content::PackageConfig>());
        package->Id = "Pack_1";
        shop.Sell("skip_level", "0,99 €").Start(credit->store);
    }
    // Opens the level and shows the skip button as the bottom bar would.
    UISkipLevelButton* OpenWithButton() {
        OpenLevel();
        auto* bar = Engine::FindObjectOfType<NonogramBottomHud>();
        EXPECT_TRUE(bar && bar->skipLevelButton);
        if (!bar || !bar->skipLevelButton) return nullptr;
        bar->SetSkipLevelButtonActive(true);
        Frames(2);
        return bar->skipLevelButton.Get();
    }
    bool LevelCompleted() {
        auto row = database->GetObjectOrDefault<Quintara::Persistence::LevelProgressDao>("Id", "levelId_7");
        return row && row->Completed;
    }
    Quintara::Economy::Testing::ScriptedStoreShop shop;
};

// The skip button starts hidden; shown, it offers skipping only where the record allows it.
TEST_F(SkipLevelTest, SkippingIsOnlyWhereTheRecordAllowsIt) {
    OpenLevel();
    auto* bar = Engine::FindObjectOfType<NonogramBottomHud>();
    ASSERT_TRUE(bar && bar->skipLevelButton);
    EXPECT_FALSE(bar->skipLevelButton->gameObject()->activeSelf()) << "hidden from its start";

    struct Case {
        const char* name;
        std::string record;
        CampaignType type;
        std::string campaignId, packageId;
        bool extra, enabled;
    };
    const Case cases[] = {
        {"classic", Record(true, "skip_level"), CampaignType::Classic, "classic", "Pack_1", false, true},
        {"record off", Record(false, "skip_level"), CampaignType::Classic, "classic", "Pack_1", false, false},
        {"no record", "", CampaignType::Classic, "classic", "Pack_1", false, false},
        {"expert", Record(true, "skip_level"), CampaignType::Expert, "expert", "Pack_1", false, false},
        {"daily", Record(true, "skip_level"), CampaignType::Daily, "dailies", "Pack_1", false, false},
        {"surprise", Record(true, "skip_level"), CampaignType::Surprise, "classic", "Pack_1", false, false},
        {"special", Record(true, "skip_level"), CampaignType::Special, "campaign-special", "Winter", false, false},
        {"tutorial package", Record(true, "skip_level"), CampaignType::Classic, "classic", "First_Steps", false, false},
        {"extra package", Record(true, "skip_level"), CampaignType::Classic, "classic", "Pack_1", true, true},
        {"extra package, not allowed", Record(true, "skip_level", 600, false), CampaignType::Classic, "classic",
         "Pack_1", true, false},
    };
    for (const auto& c : cases) {
        if (c.record.empty())
            remoteConfig->values.erase("SkipLevelRemoteConfig");
        else
            remoteConfig->values["SkipLevelRemoteConfig"] = c.record;
        campaign->type = c.type;
        campaign->config->Id = c.campaignId;
        package->Id = c.packageId;
        package->PackageConfig()->IsVip = c.extra;
        SkipLevelController controller(screen.Get());
        EXPECT_EQ(controller.IsEnabled(), c.enabled) << c.name;
    }
}

// A skip whose product is none is never priced nor bought.
TEST_F(SkipLevelTest, ASkipWithoutAProductIsNeverPricedOrBought) {
    remoteConfig->values["SkipLevelRemoteConfig"] = Record(true, "");
    OpenLevel();
    SkipLevelController controller(screen.Get());
    EXPECT_FALSE(controller.Product());
    EXPECT_EQ(controller.Price(), "");
    bool answered = false;
    controller.Buy([&](bool) { answered = true; });
    EXPECT_TRUE(shop.store->PurchaseSheets.empty());
    EXPECT_FALSE(answered);
}

// The offer opens by itself once the play time reaches the threshold, once: closing it does not
// bring it back. The level's timer stands still while it is open.
TEST_F(SkipLevelTest, TheOfferOpensByItselfOnceAtTheThreshold) {
    auto save = Quintara::Persistence::LevelSaveStateDao{};
    save.Id = "levelId_7";
    save.PlaytimeInSeconds = 599.5f;
    save.GridState = "[[1,0,0],[0,0,0],[0,0,0]]";
    save.Health = 3;  // lives left: a board without any is lost and starts again
    database->InsertData(save);
    ASSERT_TRUE(OpenWithButton());
    EXPECT_FALSE(FindPopup<UISkipLevelPopup>()) << "599.5 s of play";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Frames(70);
    auto* popup = WaitForOpenPopup<UISkipLevelPopup>();
    ASSERT_TRUE(popup) << "the offer opens at 600 s";
    EXPECT_EQ(popup->buySkipLevelPrice->text, "0,99 €");
    EXPECT_FALSE(screen->Board()->IsTimerRunning());
    popup->CloseButton->onClick.Invoke();
    ASSERT_TRUE(WaitUntilGone<UISkipLevelPopup>());
    EXPECT_TRUE(screen->Board()->IsTimerRunning());
    Frames(200);
    EXPECT_FALSE(FindPopup<UISkipLevelPopup>()) << "once only";
}

// A level resumed past the threshold never opens the offer by itself; its button still does,
// and each tap's event carries the taps counted before it, over the player's lifetime.
TEST_F(SkipLevelTest, AResumedLevelPastTheThresholdOpensTheOfferOnlyOnATap) {
    auto save = Quintara::Persistence::LevelSaveStateDao{};
    save.Id = "levelId_7";
    save.PlaytimeInSeconds = 700;
    save.GridState = "[[1,0,0],[0,0,0],[0,0,0]]";
    save.Health = 3;  // lives left: a board without any is lost and starts again
    ASSERT_TRUE(database->InsertData(save));
    auto* button = OpenWithButton();
    ASSERT_TRUE(button);
    ASSERT_GE(screen->Board()->ElapsedTime().count(), 700000);
    Frames(200);
    EXPECT_FALSE(FindPopup<UISkipLevelPopup>());
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(Tap(button->skipLevelButton)) << tap;
        auto* popup = WaitForOpenPopup<UISkipLevelPopup>();
        ASSERT_TRUE(popup) << tap;
        popup->ClosePopup();
        ASSERT_TRUE(WaitUntilGone<UISkipLevelPopup>());
    }
    std::vector<double> counts;
    for (const auto& record : analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event)) {
        if (record.name != "skip_level_button") continue;
        for (const auto& parameter : record.parameters) {
            if (parameter.parameterKey == "count_clicks") counts.push_back(*parameter.Number());
            if (parameter.parameterKey == "level_uid") {
                EXPECT_EQ(*parameter.Text(), "levelId_7");
            }
            if (parameter.parameterKey == "pack_id") {
                EXPECT_EQ(*parameter.Text(), "Pack_1");
            }
            if (parameter.parameterKey == "time_since_lvl_start") {
                EXPECT_GE(*parameter.Number(), 700);
            }
        }
    }
    EXPECT_EQ(counts, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Quintara::Persistence::KVPlayerPrefs::Get<int>(SkipLevelController::SKIP_LEVEL_BUTTON_CLICKS_KEY, 0), 3);
}

// A bought skip ends the level as a win: completed, its campaign told, its first-completion
// reward paid, and the popup closed; a cancelled one leaves the level and the popup as they were.
TEST_F(SkipLevelTest, ABoughtSkipCompletesTheLevelAndACancelledOneChangesNothing) {
    auto* button = OpenWithButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(Tap(button->skipLevelButton));
    auto* popup = WaitForOpenPopup<UISkipLevelPopup>();
    ASSERT_TRUE(popup);
    popup->buySkipLevelButton->onClick.Invoke();
    shop.store->Cancel("skip_level");
    Frames(5);
    EXPECT_TRUE(FindPopup<UISkipLevelPopup>()) << "a failed skip leaves the offer open";
    EXPECT_FALSE(LevelCompleted());

    const int before = credit->Balance;
    popup->buySkipLevelButton->onClick.Invoke();
    ASSERT_EQ(shop.store->PurchaseSheets, (std::vector<std::string>{"skip_level", "skip_level"}));
    shop.store->Deliver("skip_level");
    EXPECT_TRUE(LevelCompleted());
    EXPECT_TRUE(screen->LevelFinished());
    EXPECT_EQ(campaign->log, std::vector<std::string>{"MarkLevelAsCompleted"});
    EXPECT_EQ(credit->Balance, before + Quintara::Economy::NonogramRewardLib::GetLevelReward(9));
    EXPECT_TRUE(WaitUntilGone<UISkipLevelPopup>());
    EXPECT_FALSE(button->IsCheckingTrigger());
}

// A skip the store confirms after the level screen has gone is kept: the level is completed with
// its campaign told and its reward paid, as its win would.
TEST_F(SkipLevelTest, ASkipConfirmedAfterTheScreenIsGoneStillCompletesTheLevel) {
    auto* button = OpenWithButton();
    ASSERT_TRUE(button);
    auto controller = button->Controller();
    ASSERT_TRUE(controller);
    controller->Buy(nullptr);
    controller.reset();
    Engine::SceneManager::RegisterScene("map-classic", "MapClassic", [](Engine::Scene&) {});
    loader->LoadScene("map-classic", "MapClassic");
    ASSERT_TRUE(runtime.RunUntil([&] { return !screen; }, 120, kFrame));
    const int before = credit->Balance;
    shop.store->Deliver("skip_level");
    EXPECT_TRUE(LevelCompleted());
    EXPECT_EQ(campaign->log, std::vector<std::string>{"MarkLevelAsCompleted"});
    EXPECT_EQ(credit->Balance, before + Quintara::Economy::NonogramRewardLib::GetLevelReward(9));
    EXPECT_FALSE(database->GetObjectOrDefault<Quintara::Persistence::LevelSaveStateDao>("Id", "levelId_7"));
}

}  // namespace
