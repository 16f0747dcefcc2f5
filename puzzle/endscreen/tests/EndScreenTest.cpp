#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "presentation/art/UiSprites.h"
#include "presentation/localization/Localization.h"
#include "puzzle/board/NonogramBoard.h"
#include "puzzle/board/testsupport/PuzzleTestSupport.h"
#include "puzzle/endscreen/EndGameRules.h"
#include "puzzle/endscreen/EndGameScreen.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "startup/services/IVipService.h"

namespace {

using Quintara::Campaign::CampaignType;
using Quintara::Nonogram::EndGameRules;

TEST(EndGameRules, TimesShowHoursPastAnHourAndTheBestIsTheShorterOfThePlayAndTheStoredOne) {
    struct Case {
        int play, stored;
        const char* time;
        const char* best;
        bool newBest;
    };
    const Case cases[] = {
        {83, EndGameRules::NoRecordTime, "01:23", "01:23", false},  // a first completion: nothing to beat
        {83, 90, "01:23", "01:23", true},                           // beats the stored best
        {90, 90, "01:30", "01:30", false},                          // equals it: no new best
        {95, 62, "01:35", "01:02", false},                          // slower: the stored best stays
        {3599, EndGameRules::NoRecordTime, "59:59", "59:59", false},
        {3723, 4000, "1:02:03", "1:02:03", true},  // past an hour the hours show
        {40000, 3600, "11:06:40", "1:00:00", false},
        {0, 5, "00:00", "00:00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.play << " s against " << c.stored);
        EXPECT_EQ(EndGameRules::TimeText(c.play), c.time);
        EXPECT_EQ(EndGameRules::TimeText(EndGameRules::BestTimeSeconds(c.play, c.stored)), c.best);
        EXPECT_EQ(EndGameRules::IsNewBest(c.play, c.stored), c.newBest);
    }
    EXPECT_EQ(EndGameRules::TimeText(-5), "00:00");
}

TEST(EndGameRules, APackageCountsAsFinishedAndUnlockingOnlyWhenThisLevelCompletedIt) {
    using Completion = EndGameRules::Completion;
    Completion unlocking;
    unlocking.isFirstTimeCompleting = true;
    unlocking.packageCompleted = true;
    unlocking.isMapCampaign = true;
    unlocking.isVip = false;
    unlocking.hasNextPackage = true;
    unlocking.nextPackageUnlocked = true;
    struct Case {
        const char* what;
        void (*change)(Completion&);
        bool finished, unlocked;
        EndGameRules::Crown crown;
    };
    const Case cases[] = {
        {"the last level of the package, first time", [](Completion&) {}, true, true,
         EndGameRules::Crown::LeftToTimeline},
        {"a VIP player (every player here)", [](Completion& c) { c.isVip = true; }, true, false,
         EndGameRules::Crown::LeftToTimeline},
        {"a replay in a completed package", [](Completion& c) { c.isFirstTimeCompleting = false; }, false, false,
         EndGameRules::Crown::Shown},
        {"a first completion that leaves the package open", [](Completion& c) { c.packageCompleted = false; }, false,
         false, EndGameRules::Crown::Removed},
        {"the last package of the path", [](Completion& c) { c.hasNextPackage = false; }, true, false,
         EndGameRules::Crown::LeftToTimeline},
        {"a next package still locked", [](Completion& c) { c.nextPackageUnlocked = false; }, true, false,
         EndGameRules::Crown::LeftToTimeline},
        {"a next package already played", [](Completion& c) { c.nextPackageHasCompletedLevel = true; }, true, false,
         EndGameRules::Crown::LeftToTimeline},
        {"not a map campaign", [](Completion& c) { c.isMapCampaign = false; }, true, false,
         EndGameRules::Crown::LeftToTimeline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Completion completion = unlocking;
        c.change(completion);
        EXPECT_EQ(EndGameRules::FirstTimeCompletingPackage(completion), c.finished);
        EXPECT_EQ(EndGameRules::NewPackageUnlocked(completion), c.unlocked);
        EXPECT_EQ(EndGameRules::CrownState(completion), c.crown);
        EXPECT_EQ(EndGameRules::SendsPackageFinished(EndGameRules::FirstTimeCompletingPackage(completion)), c.finished);
    }
    EXPECT_FALSE(EndGameRules::CanShowInterstitial());
}

TEST(EndGameRules, ProgressClipsCountFromBeforeThisCompletionAndTheButtonsLeadByCampaign) {
    const auto clips = EndGameRules::Progress(4, 12, 9);
    EXPECT_FLOAT_EQ(clips.fillFrom, 3.0f);
    EXPECT_FLOAT_EQ(clips.fillTo, 4.0f);
    EXPECT_EQ(clips.starsFrom, 8);
    EXPECT_EQ(clips.starsTo, 9);
    EXPECT_EQ(clips.levelsFrom, 3);
    EXPECT_EQ(clips.levelsTo, 4);
    EXPECT_FLOAT_EQ(EndGameRules::Progress(0, 0, 0).fillTo, 0.0f);

    using Next = EndGameRules::NextStep;
    struct Case {
        CampaignType type;
        bool finished, map, hasNext;
        Next step;
    };
    const Case cases[] = {
        {CampaignType::Classic, false, true, true, Next::NextLevel},
        {CampaignType::Classic, false, true, false, Next::LevelSelect},  // the rest was played before
        {CampaignType::Classic, true, true, false, Next::MapWithCompletedPackage},
        {CampaignType::Surprise, true, false, true, Next::CampaignScene},
        {CampaignType::Erased, false, false, true, Next::CampaignScene},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndGameRules::NextLevelStep(c.type, c.finished, c.map, c.hasNext), c.step)
            << static_cast<int>(c.type) << " " << c.finished << c.map << c.hasNext;
    using Select = EndGameRules::LevelSelectStep;
    EXPECT_EQ(EndGameRules::LevelSelectStepFor(false, false), Select::LevelSelect);
    EXPECT_EQ(EndGameRules::LevelSelectStepFor(true, true), Select::MapWithCompletedPackage);
    EXPECT_EQ(EndGameRules::LevelSelectStepFor(true, false), Select::Map);
}

// A VIP service answering for a player who is not VIP, the only one who sees an unlocked package.
class NotVip : public Quintara::Vip::IVipService {
public:
    std::shared_ptr<const Quintara::Economy::KVProduct> VipLifetime() const override { return nullptr; }
    std::shared_ptr<const Quintara::Economy::VipLifetimeOffer> VipLifetimeOffer() const override { return nullptr; }
    void SubscriptionProductBought(const std::string&) override {}
    void OnLifetimeProductBought() override {}
    bool IsVip() override { return false; }
    bool IsLifetimeVip() override { return false; }
    bool IsRemoteVip() override { return false; }
    std::shared_ptr<const Quintara::Economy::ProductSubscription> GetSubscriptionProduct() override { return nullptr; }
    bool HasTrial() override { return false; }
    void AwardDailyReward() override {}
    bool IsDailyRewardAvailable() override { return false; }
    std::int32_t GetDailyRewardAmount() override { return 0; }
    std::chrono::seconds GetRemainingTimeForDailyReward() override { return std::chrono::seconds(0); }
    bool HasActiveSubscription() override { return false; }
};

// The end screen drawn off screen at 540 x 960 over a classic campaign of two packages, at the last
// frame of its sequence. The pictures go to QUINTARA_SCREENSHOT_DIR when set, else to a
// temporary folder.
class EndScreenShotTest : public Quintara::Campaign::Testing::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        ui.Attach(runtime);
        std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/localization/General.json");
        std::stringstream texts;
        texts << in.rdbuf();
        OstrelLocalization::UI::Localization::AddLocalizationStrings(texts.str());
        OstrelLocalization::UI::Localization::AddLocalizationStrings(
            R"({"en": {"ContentLobbyEasyTitleLocaleKey": "Easy", "ContentLobbyMediumTitleLocaleKey": "Medium",
                       "HeartLevelNameLocaleKey": "Heart"},
                "de": {"ContentLobbyEasyTitleLocaleKey": "Leicht", "ContentLobbyMediumTitleLocaleKey": "Mittel",
                       "HeartLevelNameLocaleKey": "Herz"}})");
        Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                           Quintara::Art::UiSprites::kBundleName);
        credit->Install();
        // The shipped amounts of a level's reward.
        remoteConfig->values["SoftCurrencyRemoteConfig"] = SoftCurrencyRecord();
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "classic";
        resources->config->CampaignPackageIds = {"Easy", "Medium"};
        resources->packages["Easy"] =
            Quintara::Campaign::Testing::Package("Easy", {"levelId_1", "levelId_2", "levelId_Heart"});
        resources->packages["Medium"] = Quintara::Campaign::Testing::Package("Medium", {"levelId_9"});
        const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
        out = shots ? std::filesystem::path(shots) : temp.Path();
    }

    static std::string SoftCurrencyRecord() {
        return R"({"InitialValue": 300, "VideoRewardAmount": 50, "DailyRewardAmount": 100,
                   "EndGameSource": {"MinimumAmount": 5, "AmountPerPixel": "0.1"},
                   "EndGameRewarded": {"Constant": 10, "Multiplier": 2.0}})";
    }

    // Plays the completion of the package's last level, as the level screen ends it, to its end.
    void Complete(bool lastOfPackage, const std::string& language) {
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        CompleteLevel("levelId_1");
        if (lastOfPackage) CompleteLevel("levelId_2");
        auto campaign = std::make_shared<Quintara::Campaign::ClassicCampaignProgression>(resources);
        auto init = campaign->Init();
        ASSERT_TRUE(Await(init));
        auto package = campaign->GetPackageResourcesProvider("Easy");
        auto level = PuzzleTesting::ClassicLevel({".#.#.", "#####", "#####", ".###.", "..#.."}, "levelId_Heart");
        package->CurrentLevelConfig = level;
        auto board = std::make_shared<Quintara::Nonogram::NonogramBoard>(level);
        auto* root = Engine::GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
        auto& end = Quintara::Nonogram::EndGameScreen::Build(*root);
        end.SetIsFirstTimeCompleting(true);
        end.Initialize(campaign, package, Quintara::Nonogram::NonogramGameMode::Default, board);
        // The level ends: stored, told to the campaign and paid, then the screen plays.
        CompleteLevel("levelId_Heart");
        campaign->MarkLevelAsCompleted("levelId_Heart", "Easy");
        credit->Balance = 325;
        end.SetupLevelCompletion(Quintara::Nonogram::EndGameRules::NoRecordTime);
        end.Play();
        for (int i = 0; i < 6 * 60; ++i) runtime.Step(1.0 / 60.0);
        EXPECT_EQ(end.NewPackageWasUnlocked(), lastOfPackage);
        screen = Engine::Ref<Quintara::Nonogram::NonogramEndGame>(&end);
    }
    void Shoot(const std::string& name) {
        const auto file = out / (name + ".png");
        renderer.RequestScreenshot(file);
        ui.SetRedrawNeeded();
        runtime.Step(1.0 / 60.0);
        EXPECT_TRUE(renderer.ScreenshotWritten()) << file;
    }

    Engine::SdlRenderer renderer{{"end", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    std::shared_ptr<Quintara::Campaign::Testing::FakeCampaignResourcesProvider> resources =
        std::make_shared<Quintara::Campaign::Testing::FakeCampaignResourcesProvider>();
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    Engine::Ref<Quintara::Nonogram::NonogramEndGame> screen;
    Engine::Testing::TempDir temp;
    std::filesystem::path out;
};

TEST_F(EndScreenShotTest, TheLastFrameWithoutAPackageUnlocked) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        Complete(false, language);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->topHudInfoGraphics->starCounter->text, "2");
        EXPECT_EQ(screen->topHudInfoGraphics->levelCounter->text, "2");
        Shoot(std::string("endscreen-") + language);
        Engine::Destroy(screen->gameObject()->parent());
        runtime.Step(1.0 / 60.0);
        database->ClearTable<Quintara::Persistence::LevelProgressDao>();
    }
}

TEST_F(EndScreenShotTest, TheLastFrameWithTheNextPackageUnlockedForAPlayerWhoIsNotVip) {
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Vip::IVipService>(std::make_shared<NotVip>());
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        Complete(true, language);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->FirstTimeCompletingPackage());
        EXPECT_TRUE(screen->topHudInfoGraphics->crownFull->activeSelf());
        Shoot(std::string("endscreen-unlocked-") + language);
        Engine::Destroy(screen->gameObject()->parent());
        runtime.Step(1.0 / 60.0);
        database->ClearTable<Quintara::Persistence::LevelProgressDao>();
    }
}

}  // namespace
