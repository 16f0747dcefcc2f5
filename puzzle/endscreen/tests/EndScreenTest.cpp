/*
 * Checks the end-of-level screen at two levels: its decisions as tables of plain facts, and the
 * built screen as a player meets it, through labels, buttons, scene loads and pixels. The fixture
 * tests go through Complete, which stores progress, builds a screen over a new campaign and plays
 * it frame by frame. Press then fires a button, whose scene load is recorded rather than carried
 * out, and Shoot draws a frame whose pixels are read back. The preferences, the analytics clock
 * and the services are process-wide, so SetUp installs them before a screen exists, and TearDown
 * clears the preferences and the clock once the screen has been destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "framework/time/DateTimeTicks.h"
#include "framework/ui/KVBackKeyManager.h"
#include "nonogram/board/NonogramBoard.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/endscreen/EndGameLevelResultsInfoGraphics.h"
#include "puzzle/endscreen/EndGameOfferGate.h"
#include "puzzle/endscreen/EndGamePackUnlockGraphics.h"
#include "puzzle/endscreen/EndGameRules.h"
#include "puzzle/endscreen/EndGameScreen.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "screens/testsupport/FramePixels.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

using Quintara::Campaign::CampaignType;
using Quintara::Nonogram::EndGameRules;

TEST(EndGameRules, TimesShowHoursPastAnHourAndTheBestIsTheShorterOfThePlayAndTheStoredOne) {
    // One play against one stored best, in seconds. The best column is the text of whichever
    // counts as best after the play, so it equals the time column unless the stored one is
    // shorter.
    struct Case {
        int play, stored;
        const char* time;
        const char* best;
        bool newBest;
    };
    // The hour is the edge of the format: 3599 s is still 59:59, while 3723 s is 3600 + 2 * 60 + 3
    // and reads 1:02:03. Hours take as many digits as they need, minutes and seconds two. In the
    // last row a play of 0 s is a real time that beats 5 s, so zero must not be taken for a
    // missing record.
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
        // With NoRecordTime stored, the best must come out as the play itself: 83 s gives 01:23.
        // The marker must neither win the comparison nor reach the text.
        EXPECT_EQ(EndGameRules::TimeText(EndGameRules::BestTimeSeconds(c.play, c.stored)), c.best);
        // A new best needs a stored time and a strictly shorter play: 83 against 90 is one, 90
        // against 90 is not, and 83 against NoRecordTime is not either.
        EXPECT_EQ(EndGameRules::IsNewBest(c.play, c.stored), c.newBest);
    }
    // A negative time is shown as zero, not with a minus sign.
    EXPECT_EQ(EndGameRules::TimeText(-5), "00:00");
}

TEST(EndGameRules, APackageCountsAsFinishedAndUnlockingOnlyWhenThisLevelCompletedIt) {
    using Completion = EndGameRules::Completion;
    // The facts under which both answers are yes. Each row below starts from a copy and changes
    // one of them at most, so a wrong answer points at a single fact. nextPackageHasCompletedLevel
    // keeps its default, which must be false for the first row to unlock.
    Completion unlocking;
    unlocking.isFirstTimeCompleting = true;
    unlocking.packageCompleted = true;
    unlocking.isMapCampaign = true;
    unlocking.isVip = false;
    unlocking.hasNextPackage = true;
    unlocking.nextPackageUnlocked = true;
    struct Case {
        const char* what;
        // A plain function pointer: the rows' lambdas convert to it because they capture nothing.
        void (*change)(Completion&);
        bool finished, unlocked;
        EndGameRules::Crown crown;
    };
    // Finished needs a first completion and a completed package; unlocked needs that plus a player
    // who is not VIP, a map campaign and a next package that is unlocked and not yet played. The
    // crown follows the first two facts alone: both true leaves it to the timeline, a replay with
    // the package complete shows it at once, and an open package removes it.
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
        // A fresh copy per row, so that one row's change does not leak into the next.
        Completion completion = unlocking;
        c.change(completion);
        EXPECT_EQ(EndGameRules::FirstTimeCompletingPackage(completion), c.finished);
        EXPECT_EQ(EndGameRules::NewPackageUnlocked(completion), c.unlocked);
        EXPECT_EQ(EndGameRules::CrownState(completion), c.crown);
        // The event goes with the finished answer and nothing else, so it shares that column: a
        // VIP player unlocks nothing here, yet the package still counts as finished.
        EXPECT_EQ(EndGameRules::SendsPackageFinished(EndGameRules::FirstTimeCompletingPackage(completion)), c.finished);
    }
}

// The full VIP offer of the end screen: only for a player who is not VIP, holds no no-ads credit,
// plays outside the tutorial package, and has both the stars and the levels the record asks for.
TEST(EndGameOfferGate, OffersOnlyWhenEveryConditionHolds) {
    using Facts = Quintara::Nonogram::EndGameOfferGate::Facts;
    // Both thresholds are met exactly, 10 stars of 10 and 5 levels of 5, so that one less of
    // either must refuse. tutorialPackage and holdsNoAds keep their defaults, which must be false
    // for the first row to be offered.
    Facts due;
    due.servicesPresent = true;
    due.isVip = false;
    due.recordPresent = true;
    due.classicStars = 10;
    due.starsNeeded = 10;
    due.completedSinceOffer = 5;
    due.offerEvery = 5;
    struct Case {
        const char* what;
        void (*change)(Facts&);
        bool offered;
    };
    // The level count is a minimum, not a remainder: 9 levels with an offer every 5 still offers,
    // although 9 is no multiple of 5. An offer that was due and could not be shown therefore stays
    // due at the next completion.
    const std::vector<Case> cases = {
        {"due: stars and levels just reached", [](Facts&) {}, true},
        {"more levels than the multiple", [](Facts& f) { f.completedSinceOffer = 9; }, true},
        {"a service missing", [](Facts& f) { f.servicesPresent = false; }, false},
        {"VIP", [](Facts& f) { f.isVip = true; }, false},
        {"the tutorial package", [](Facts& f) { f.tutorialPackage = true; }, false},
        {"holds no-ads", [](Facts& f) { f.holdsNoAds = true; }, false},
        {"no record", [](Facts& f) { f.recordPresent = false; }, false},
        {"a star short", [](Facts& f) { f.classicStars = 9; }, false},
        {"a level short", [](Facts& f) { f.completedSinceOffer = 4; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Facts facts = due;
        c.change(facts);
        EXPECT_EQ(Quintara::Nonogram::EndGameOfferGate::Allows(facts), c.offered);
    }
}

TEST(EndGameRules, ProgressClipsCountFromBeforeThisCompletionAndTheButtonsLeadByCampaign) {
    // The first argument already includes the level just completed, and so does the last, the
    // stars. The clips start one lower: 4 levels count from 3 to 4, and 9 stars from 8 to 9. The
    // middle argument does not show in the fields checked here.
    const auto clips = EndGameRules::Progress(4, 12, 9);
    EXPECT_FLOAT_EQ(clips.fillFrom, 3.0f);
    EXPECT_FLOAT_EQ(clips.fillTo, 4.0f);
    EXPECT_EQ(clips.starsFrom, 8);
    EXPECT_EQ(clips.starsTo, 9);
    EXPECT_EQ(clips.levelsFrom, 3);
    EXPECT_EQ(clips.levelsTo, 4);
    // With nothing completed the fill ends at zero.
    EXPECT_FLOAT_EQ(EndGameRules::Progress(0, 0, 0).fillTo, 0.0f);

    using Next = EndGameRules::NextStep;
    struct Case {
        CampaignType type;
        bool finished, map, hasNext;
        Next step;
    };
    // For a classic level a finished package comes before the search for a next level: finished
    // leads to the map, otherwise a next level is opened if there is one, else the level
    // selection. Surprise and Erased levels go to their campaign's scene whether finished or not,
    // even with hasNext true.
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
    // A package that was complete before this play still opens the map, but without a completed
    // package to present there. The replay test below meets this case on the built screen.
    EXPECT_EQ(EndGameRules::LevelSelectStepFor(true, false), Select::Map);
}

// A VIP service without a store: every player is VIP in this edition unless a test says otherwise
// (a player who is not VIP is the only one who sees an unlocked package).
using StandInVip = Quintara::Economy::Vip::Testing::StandInVipService;

// The end screen of the shipped Easy package (its first three levels) and the Medium package
// after it, over a classic campaign, drawn off screen at 540 x 960. The pictures go to
// QUINTARA_SCREENSHOT_DIR when set, else to a temporary folder.
class EndScreenTest : public Quintara::Campaign::Testing::CampaignFixture {
protected:
    // The base fixture goes first, since the steps below use its runtime and services. A failed
    // ASSERT here keeps the test body from running, but TearDown still runs, which is why it
    // checks root before destroying it.
    void SetUp() override {
        CampaignFixture::SetUp();
        ui.Attach(runtime);
        Quintara::Persistence::KVPlayerPrefs::SetInstance(prefs);
        // The provider reads the fixture's now when it is called, and it captures this, so it has
        // to be removed before the fixture goes.
        Quintara::Analytics::QuintaraAmplitudeAnalytics::SetLocalNowProvider([this] { return now; });
        const auto bundles = std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles";
        Quintara::Content::BundleResources::SetProvider(
            std::make_shared<Quintara::Content::BundleResourcesProvider>(bundles));
        std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/localization/General.json");
        std::stringstream texts;
        texts << in.rdbuf();
        using OstrelLocalization::UI::Localization;
        Localization::AddLocalizationStrings(texts.str());
        // The package titles and the level names, as the content brings them.
        auto classic = Engine::AssetBundle::LoadFromFile(bundles / "classic");
        auto easy = Engine::AssetBundle::LoadFromFile(bundles / "pkg-easy");
        ASSERT_TRUE(classic && easy);
        Localization::AddLocalizationStrings(
            classic->LoadAsset<Engine::TextAsset>("Localization-classic.json")->text());
        Localization::AddLocalizationStrings(easy->LoadAsset<Engine::TextAsset>("Localization-pkg-easy.json")->text());
        Quintara::Art::UiSprites::LoadFrom(bundles / Quintara::Art::UiSprites::kBundleName);
        credit->Install();
        Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
            std::make_shared<StandInVip>(true));
        // The shipped amounts of a level's reward.
        remoteConfig->values["SoftCurrencyRemoteConfig"] =
            R"({"InitialValue": 300, "VideoRewardAmount": 50, "DailyRewardAmount": 100,
                "EndGameSource": {"MinimumAmount": 5, "AmountPerPixel": "0.1"},
                "EndGameRewarded": {"Constant": 10, "Multiplier": 2.0}})";
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "classic";
        // The order of this list is the path through the campaign. Easy at index 0 gives the
        // pack_order of 0, and Medium after it the next_pack_name, in the analytics record checked
        // below.
        resources->config->CampaignPackageIds = {"Easy", "Medium"};
        using Quintara::Campaign::Testing::Package;
        // Three levels make the smallest package that can be left open after two completions and
        // finished by a third; the star bar's pixel checks rely on these thirds.
        resources->packages["Easy"] = Package("Easy", {"levelId_6", "levelId_7", "levelId_8"}, {"pkg-easy"});
        resources->packages["Medium"] = Package("Medium", {"levelId_18"}, {"pkg-medium"});
        resources->packages["Medium"]->Icon.Sprite = classic->LoadAsset<Engine::SpriteAsset>("icons/Medium.png");
        const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
        out = shots ? std::filesystem::path(shots) : temp.Path();
    }
    void TearDown() override {
        // The screen is destroyed and one more frame stepped while the clock and the preferences
        // are still installed, so that work done as it goes away still finds them. The base
        // fixture, set up first, is torn down last.
        if (root) Engine::Destroy(root);
        runtime.Step(kFrame);
        Quintara::Analytics::QuintaraAmplitudeAnalytics::SetLocalNowProvider(nullptr);
        Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);
        CampaignFixture::TearDown();
    }

    // What is stored before levelId_8 is played: only levelId_6, so that levelId_7 stays open;
    // levelId_6 and levelId_7, so that levelId_8 finishes the package; or all three, so that
    // nothing new is completed.
    enum class Play { FirstOfTheRest, LastOfThePackage, Replay };
    // Ends levelId_8 as the level screen does (stored, told to the campaign, paid), then plays the
    // screen for `seconds` (to its last frame unless asked).
    void Complete(Play play, const std::string& language = "en", int storedBest = EndGameRules::NoRecordTime,
                  double seconds = 6.0) {
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        // The earlier completions are stored before the campaign is created and initialised, so
        // they count as old progress. Clearing first lets a test call Complete several times
        // without rows from the previous round.
        ClearRows();
        CompleteLevel("levelId_6");
        if (play != Play::FirstOfTheRest) CompleteLevel("levelId_7");
        if (play == Play::Replay) CompleteLevel("levelId_8");
        campaign = std::make_shared<Quintara::Campaign::ClassicCampaignProgression>(resources);
        auto init = campaign->Init();
        // A failed ASSERT returns from Complete only, not from the test that called it. Tests
        // therefore check screen before they use it.
        ASSERT_TRUE(Await(init));
        package = campaign->GetPackageResourcesProvider("Easy");
        auto load = package->LoadLevels();
        ASSERT_TRUE(Await(load));
        ASSERT_EQ(package->LevelConfigs().size(), 3u);
        package->SetCurrentLevel("levelId_8");
        // The board is built from CurrentLevelConfig, so the current level has to be chosen first.
        auto board = std::make_shared<Quintara::Nonogram::NonogramBoard>(package->CurrentLevelConfig);
        // A second call in the same test replaces the earlier screen, so that two are not drawn
        // over each other.
        if (root) Engine::Destroy(root);
        root = Engine::GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
        auto& built = Quintara::Nonogram::EndGameScreen::Build(*root);
        built.SetIsFirstTimeCompleting(play != Play::Replay);
        built.Initialize(campaign, package, Quintara::Nonogram::NonogramGameMode::Default, board);
        // Read before the completion is recorded, so that a test can expect exactly one star more.
        starsBefore = campaign->CurrentStars();
        // The completion falls between Initialize, which belongs to the level's start, and
        // SetupLevelCompletion, which reads the totals. Moved after it, the counters would lack
        // this level: with levelId_6 stored, the screen must say 2, not 1.
        if (play != Play::Replay) {
            CompleteLevel("levelId_8");
            campaign->MarkLevelAsCompleted("levelId_8", "Easy");
            // The balance is set by hand, as already paid, and differs from a replay's 300, so the
            // counter's final value tells which of the two it followed.
            credit->Balance = 325;
        } else {
            credit->Balance = 300;
        }
        built.SetupLevelCompletion(storedBest);
        built.Play();
        screen = Engine::Ref<Quintara::Nonogram::NonogramEndGame>(&built);
        // Runs the sequence at 60 frames to the second: 0.9 s is 54 frames, 3.6 s is 216 and the
        // default 6 s is 360. No real time passes.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime.Step(kFrame);
    }
    // A fresh player's tables (a package row saying completed would complete its levels again).
    void ClearRows() {
        database->ClearTable<Quintara::Persistence::LevelProgressDao>();
        database->ClearTable<Quintara::Persistence::PackProgressDao>();
    }
    // Draws the next frame into out/<name>.png and reads it back.
    Engine::PixelBuffer Shoot(const std::string& name) {
        const auto file = out / (name + ".png");
        // The request has to come before the step that draws it, and the redraw is asked for
        // because a screen at rest may have nothing new to draw. The step also moves the sequence
        // on by one frame.
        renderer.RequestScreenshot(file);
        ui.SetRedrawNeeded();
        runtime.Step(kFrame);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // has a result.
        EXPECT_TRUE(renderer.ScreenshotWritten()) << file;
        auto frame = PixelTesting::ReadPng(file);
        EXPECT_EQ(frame.width, 540) << file;
        return frame;
    }
    // The parameters of the end screen's own product-analytics records of a finished package.
    std::vector<std::vector<KVKit::AnalyticsParameter>> PackFinishedParameters() const {
        std::vector<std::vector<KVKit::AnalyticsParameter>> sent;
        // Records of the same name that went to other platforms, or to several at once, are left
        // out: the list must be exactly this one entry.
        for (const auto& record : recorder->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event))
            if (record.name == "pack_finished" && record.platforms == std::vector<std::string>{"Amplitude"})
                sent.push_back(record.parameters);
        return sent;
    }
    int PackFinishedRecords() const { return static_cast<int>(PackFinishedParameters().size()); }
    bool Press(const Engine::Ref<Engine::Button>& button) {
        // An empty reference or a button hidden by itself or by a parent counts as not pressable,
        // so an ASSERT on the result also proves that the button is on show.
        if (!button || !button->gameObject()->activeInHierarchy()) return false;
        button->onClick.Invoke();
        return true;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    // Declared before ui, which holds on to it: members are built in this order and destroyed in
    // reverse.
    Engine::SdlRenderer renderer{{"end", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    std::shared_ptr<Quintara::Campaign::Testing::FakeCampaignResourcesProvider> resources =
        std::make_shared<Quintara::Campaign::Testing::FakeCampaignResourcesProvider>();
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    std::shared_ptr<Quintara::Campaign::ClassicCampaignProgression> campaign;
    std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> package;
    Engine::GameObject* root = nullptr;
    Engine::Ref<Quintara::Nonogram::NonogramEndGame> screen;
    int starsBefore = 0;
    Engine::Testing::TempDir temp;
    std::filesystem::path out;
    std::shared_ptr<Quintara::Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    // A fixed time, so that a stored start time can be compared exactly.
    KVKit::DateTime now{2025, 6, 7, 8, 30, 0, 0, KVKit::DateTimeKind::Local};
};

TEST_F(EndScreenTest, AFirstCompletionCountsUpPaysAndLeadsToTheNextLevelOrTheLevelSelection) {
    Complete(Play::FirstOfTheRest);
    ASSERT_TRUE(screen);
    // The labels are read after the whole sequence, so these are the values the counting ends on.
    // Levels 6 and 8 make two; the slider counts levels, not a fraction, and stands at 2.0.
    EXPECT_EQ(screen->topHudInfoGraphics->starCounter->text, std::to_string(starsBefore + 1));
    EXPECT_EQ(screen->topHudInfoGraphics->levelCounter->text, "2");
    EXPECT_FLOAT_EQ(screen->topHudInfoGraphics->progressBarSlider->value(), 2.0f);
    // For an open package the crown's reference itself is empty, so it is not asked whether it is
    // active. A complete package keeps the object and is checked with activeSelf.
    EXPECT_FALSE(screen->topHudInfoGraphics->crownFull) << "an open package's crown goes";
    EXPECT_EQ(screen->rewardValueText->text, "+" + std::to_string(screen->levelFinishedRewardValue));
    EXPECT_EQ(screen->currencyHolder->CurrentValue(), 325);
    EXPECT_FALSE(screen->NewPackageWasUnlocked());
    // The coloured picture of the content, not the silhouette.
    ASSERT_TRUE(screen->resultsInfoGraphics->animatedSolutionImage->sprite);
    EXPECT_GT(screen->resultsInfoGraphics->animatedSolutionImage->sprite->GetTexture()->Width(),
              package->CurrentLevelConfig->Width());

    ASSERT_TRUE(Press(screen->nextSceneButton));
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    const auto& next = sceneLoader->loads[0];
    EXPECT_EQ(next.scene, "Nonogram");
    EXPECT_TRUE(next.withLoading);
    auto args = std::dynamic_pointer_cast<Quintara::Campaign::NonogramSceneArguments>(next.args);
    ASSERT_TRUE(args);
    // The level just played is levelId_8, the last one, so the search for an open level must start
    // at the front of the package and not after the current level.
    EXPECT_EQ(args->levelId, "levelId_7") << "the first level of the package not completed";
    EXPECT_EQ(args->PackageResourcesProvider, package);
    EXPECT_EQ(args->GameMode, Quintara::Nonogram::NonogramGameMode::Default);

    // The recorded load did not change the scene, so the same screen is still there and its other
    // ways out can be tried in turn.
    ASSERT_TRUE(Press(screen->levelSelectButton));
    ASSERT_EQ(sceneLoader->loads.size(), 2u);
    EXPECT_EQ(sceneLoader->loads[1].scene, "LevelSelect");
    auto select = std::dynamic_pointer_cast<Quintara::Campaign::LevelSelectSceneArguments>(sceneLoader->loads[1].args);
    ASSERT_TRUE(select);
    EXPECT_EQ(select->PackageResourcesProvider, package);
    // The back key leads where the level-select button does.
    KVKit::KVBackKeyManager::Instance().PerformAction();
    ASSERT_EQ(sceneLoader->loads.size(), 3u);
    EXPECT_EQ(sceneLoader->loads[2].scene, "LevelSelect");
    EXPECT_EQ(PackFinishedRecords(), 0);
}

TEST_F(EndScreenTest, TheLevelThatFinishesThePackageLeadsToTheMapWithItAndSaysSoOnce) {
    // The package's start was never stored: the record dates it from the install.
    Quintara::Persistence::KVPlayerPrefs::Set<KVKit::DateTime>("kv_creation_date", {2024, 11, 2, 17});
    Complete(Play::LastOfThePackage);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->FirstTimeCompletingPackage());
    EXPECT_TRUE(screen->topHudInfoGraphics->crownFull->activeSelf()) << "the timeline shows the crown";
    EXPECT_FALSE(screen->NewPackageWasUnlocked()) << "a VIP player (every player) sees no unlock part";
    EXPECT_FALSE(screen->packUnlockGraphics->gameObject()->activeSelf());
    ASSERT_TRUE(Press(screen->nextSceneButton));
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_EQ(sceneLoader->loads[0].scene, "MapClassic");
    auto map = std::dynamic_pointer_cast<Quintara::Campaign::MapSceneArguments>(sceneLoader->loads[0].args);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->JustCompletedPackage, package);
    const auto sent = PackFinishedParameters();
    ASSERT_EQ(sent.size(), 1u);
    // The parameters are compared as a list, so their order counts as well as their values.
    EXPECT_EQ(sent[0], (std::vector<KVKit::AnalyticsParameter>{{"pack_name", "Easy"},
                                                               {"pack_order", 0},
                                                               {"started_date", "2024-11-02"},
                                                               {"next_pack_name", "Medium"},
                                                               {"track_type", "Classic"}}));
    // The time is stored as ticks under a key that holds the package's id. The default of 0 stands
    // for a start that was never stored and would fail the comparison.
    EXPECT_EQ(Quintara::Persistence::KVPlayerPrefs::Get<std::int64_t>("PackMediumStartedDateTime", 0),
              KVKit::DateTimeTicks::ToTicks(now))
        << "the next package starts now";
}

TEST_F(EndScreenTest, AReplayShowsNoRewardFlightOrCountingAndItsLevelSelectionOpensTheMapWithoutAnEvent) {
    // Nothing is played on the new board, so its time is below the stored 95 s and the replay sets
    // a new best.
    Complete(Play::Replay, "en", 95);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->rewardArea->activeSelf());
    // The reference must be empty: on a replay the part is gone, not merely hidden.
    EXPECT_FALSE(screen->currencyToTarget) << "no coins fly";
    EXPECT_FALSE(screen->starProgressDirector) << "nothing counts up";
    EXPECT_EQ(screen->currencyHolder->CurrentValue(), 300);
    EXPECT_TRUE(screen->topHudInfoGraphics->crownFull->activeSelf()) << "the package was complete before";
    EXPECT_TRUE(screen->IsNewBest());
    EXPECT_TRUE(screen->resultsInfoGraphics->newRecordBadge->activeInHierarchy());
    ASSERT_TRUE(Press(screen->levelSelectButton));
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_EQ(sceneLoader->loads[0].scene, "MapClassic");
    auto map = std::dynamic_pointer_cast<Quintara::Campaign::MapSceneArguments>(sceneLoader->loads[0].args);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->JustCompletedPackage);
    EXPECT_EQ(PackFinishedRecords(), 0) << "the package was finished before this play";
}

TEST_F(EndScreenTest, TheSequenceAndItsLastFramesInEnglishAndGerman) {
    using PixelTesting::Showing;
    using PixelTesting::Shows;
    using Style = Quintara::Art::UiStyle;
    // The coins of the reward pill, between the card and the buttons; and the gold anywhere on
    // screen, where the coins in flight are (each takes its own random path to the counter).
    auto coins = [](const Engine::PixelBuffer& frame) { return Showing(frame, 150, 795, 340, 858, Style::Gold, 30); };
    auto gold = [](const Engine::PixelBuffer& frame) { return Showing(frame, 0, 0, 540, 960, Style::Gold, 30); };
    // Holds the English ending, then the German one, for the comparison of their texts after the
    // loop.
    std::vector<Engine::PixelBuffer> endings;
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        // Mid-way: the picture half revealed, then the coins on their way to the counter.
        Complete(Play::FirstOfTheRest, language, EndGameRules::NoRecordTime, 0.9);
        const auto reveal = Shoot(std::string("endscreen-reveal-") + language);
        Complete(Play::FirstOfTheRest, language, EndGameRules::NoRecordTime, 3.6);
        // Coins in flight are looked for by comparing gold over the whole frame with the ending,
        // because the resting screen has gold of its own, such as the coin in the reward pill.
        const auto flight = Shoot(std::string("endscreen-coins-") + language);
        Complete(Play::FirstOfTheRest, language);
        const auto ending = Shoot(std::string("endscreen-") + language);
        Complete(Play::Replay, language, 95);
        const auto replay = Shoot(std::string("endscreen-replay-") + language);

        // The picture shows from the bottom up: its bottom row is there first, its top row later.
        EXPECT_EQ(reveal.At(270, 575), ending.At(270, 575)) << "the bottom row revealed";
        // Rows count downwards from the top of the frame, so 320 is the picture's top and 575 its
        // bottom. Both are compared with the same points of the finished screen in the same
        // language.
        EXPECT_NE(reveal.At(270, 320), ending.At(270, 320)) << "the top row not yet";
        EXPECT_TRUE(Shows(reveal, 270, 320, Style::Disabled)) << "the top row still grey";
        // The package's star bar fills up to the new star (two of three) once the sequence ends.
        EXPECT_FALSE(Shows(reveal, 250, 101, Style::Success));
        // The bar goes from one third to two thirds. The point at x 250 lies between the two, so
        // it is unfilled in the early picture and filled at the end.
        EXPECT_TRUE(Shows(ending, 250, 101, Style::Success));
        // Coins fly from the reward pill; a replay shows no reward but its new record badge.
        EXPECT_GT(gold(flight), gold(ending) + 300) << "coins in flight";
        EXPECT_GT(coins(ending), 150) << "the reward pill's coin";
        EXPECT_EQ(coins(replay), 0) << "no reward on a replay";
        EXPECT_GT(Showing(replay, 340, 708, 500, 743, Style::Success), 300) << "the new record badge";
        // The same area as on the replay, here without a stored best, so no badge may appear.
        EXPECT_EQ(Showing(ending, 340, 708, 500, 743, Style::Success), 0) << "no record";
        endings.push_back(ending);
    }
    // The package's name and the buttons in the language.
    EXPECT_GT(PixelTesting::Differing(endings[0], endings[1], 20, 160, 520, 220), 300);
    EXPECT_GT(PixelTesting::Differing(endings[0], endings[1], 20, 860, 520, 940), 300);

    // The unlock part shows only to a player who is not VIP.
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
        std::make_shared<StandInVip>(false));
    // The service registered just above replaces the VIP one from SetUp, and each Complete builds
    // a new screen that meets it. The next test's SetUp registers a VIP player again.
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        Complete(Play::LastOfThePackage, language);
        EXPECT_EQ(screen->topHudInfoGraphics->starCounter->text, std::to_string(starsBefore + 1));
        EXPECT_TRUE(screen->NewPackageWasUnlocked());
        EXPECT_TRUE(screen->packUnlockGraphics->gameObject()->activeSelf());
        const auto unlocked = Shoot(std::string("endscreen-unlocked-") + language);
        // Its white card over the reward, the key on its left; the star bar full.
        EXPECT_TRUE(Shows(unlocked, 40, 700, Style::Board)) << "the unlock card";
        EXPECT_GT(Showing(unlocked, 50, 665, 110, 750, Style::Gold, 40), 300) << "the key";
        // With three levels of three the fill also covers x 370, in the last third of the bar.
        EXPECT_TRUE(Shows(unlocked, 370, 101, Style::Success));
    }
}

}  // namespace
