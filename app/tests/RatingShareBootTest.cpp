// End to end: the rating popup after enough classic stars and its answers, and the end screen's
// share button, on the real boot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Application.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "nonogram/board/NonogramBoard.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/rating/RatingGraphics.h"
#include "screens/share/ScreenShareButtonGraphics.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using OstrelLocalization::UI::Localization;
using Quintara::Rating::RatingGraphics;
using Quintara::ServiceLocator::GameServices;

// Boots the app with the SDL renderer to check the rating popup and the end screen's share button,
// and takes pictures of both in English and German. Levels are not played to earn stars: completed
// rows are written to the game database and the campaign is told to count again, until the wanted
// number is reached. The rating test watches the outside effects through a recorder and a replaced
// link opener. The share test needs two boots on one folder, the first to finish the tutorial
// package and the second to start on the map.
fs::path ShotFolder(const fs::path& fallback) {
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    return shots ? fs::path(shots) : fallback;
}

// Marks the classic campaign's levels completed, in path order, until it counts `stars`.
void CompleteUpTo(Quintara::Campaign::IClassicCampaignProgression& classic, Quintara::Persistence::IDatabase& database,
                  int stars) {
    // Follows the campaign's own package order, so the levels completed are the ones a player
    // would have finished first.
    for (const auto& id : classic.CampaignConfig()->CampaignPackageIds) {
        auto package = classic.GetPackageResourcesProvider(id);
        // A package without a provider or a configuration is passed over, and the count goes on
        // with the next.
        if (!package || !package->PackageConfig()) continue;
        for (const auto& level : package->PackageConfig()->LevelIds) {
            // Tested before each level, so a campaign that already has enough stars is left
            // unchanged. Going from 19 to 20 completes one more level.
            if (classic.CurrentStars() >= stars) return;
            // Gives a default row for a level that has no stored progress yet, so untouched levels
            // need no special case.
            auto row = package->GetLevelProgressWithDefault(level);
            if (row.Completed) continue;
            row.Completed = true;
            ASSERT_TRUE(database.InsertData(row));
            // The star count does not follow the inserted row by itself. Without this call the
            // test at the top of the loop would see an old number and too many levels would be
            // completed.
            classic.RefreshCurrentProgression();
        }
    }
}

// The language stays switched after the picture, so each call names the one it needs.
void ShootIn(Engine::Runtime& runtime, const std::string& language, const fs::path& file) {
    Localization::SetCurrentLanguage(language);
    BootHarness::Shoot(runtime, file);
}

}  // namespace

// With the built-in rules (every 10 classic stars from 20), a level ending at 19 stars does not
// ask and one at 20 does; yes on the first page turns to the review page, whose yes rates: the
// store page opens, "kv_rating" says rate and the popup never asks again. The answers are read
// back from the framework's database after the boot.
TEST(RatingShareBootTest, TheRatingPopupAsksAtTwentyStarsAndItsReviewYesRatesForGood) {
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    // Shared with the analytics, so that the records can still be read here when the boot is over.
    auto recorder = std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
    std::vector<std::string> opened;
    // Each starts at the opposite of what is expected, so a callback that ends early cannot pass
    // the checks below.
    bool askedAt19 = true, askedAt20 = false, askedAfterRating = true;
    int closes = 0;
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(),
        {.title = "rating",
         .before =
             [&] {
                 // Set before the start-up runs, so the recorder and the link opener are in place
                 // for whatever the boot itself sends or opens.
                 Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
                 // Takes the address down and reports success, so no browser is started.
                 Engine::Application::SetUrlOpener([&](const std::string& url) {
                     opened.push_back(url);
                     return true;
                 });
             }},
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
            ASSERT_TRUE(classic && database);
            CompleteUpTo(*classic, *database, 19);
            // The helper's own ASSERT leaves just the helper. This check makes sure that the count
            // really is one short of the limit.
            ASSERT_EQ(classic->CurrentStars(), 19);
            askedAt19 = RatingGraphics::TryShowPopUp(RatingGraphics::RatingLocation::EndGame, [&] { ++closes; });
            CompleteUpTo(*classic, *database, 20);
            askedAt20 = RatingGraphics::TryShowPopUp(RatingGraphics::RatingLocation::EndGame, [&] { ++closes; });
            auto* popup = BootHarness::WaitForOpen<RatingGraphics>(runtime);
            ASSERT_TRUE(popup);
            ShootIn(runtime, "en", out / "rating-likeme-en.png");
            ShootIn(runtime, "de", out / "rating-likeme-de.png");
            BootHarness::Click(runtime, ui, *popup->LikeMeSureButton->gameObject());
            // The wait tests the reference before it reads the popup, so a popup destroyed in the
            // meantime ends as a failed wait and not as a read of a dead object.
            Engine::Ref<RatingGraphics> ref(popup);
            // The review page belongs to the same popup as the first, so no new scene is awaited,
            // just the change of the active page.
            ASSERT_TRUE(runtime.RunUntil(
                [&] { return ref && ref->IsOpen() && ref->RatingPopupReviewMe->activeInHierarchy(); }, 120));
            ShootIn(runtime, "en", out / "rating-reviewme-en.png");
            ShootIn(runtime, "de", out / "rating-reviewme-de.png");
            BootHarness::Click(runtime, ui, *popup->ReviewMeSureButton->gameObject());
            ASSERT_TRUE(runtime.RunUntil(
                [] { return !Engine::SceneManager::IsSceneLoaded(Quintara::Constants::SceneNames::PopupRating); },
                120));
            // The count is still 20, the number at which the popup was shown a moment ago. There
            // is no closing to count, hence no callback.
            askedAfterRating = RatingGraphics::TryShowPopUp(RatingGraphics::RatingLocation::EndGame, nullptr);
        });
    EXPECT_FALSE(askedAt19);
    EXPECT_TRUE(askedAt20);
    EXPECT_FALSE(askedAfterRating);
    // Both attempts passed a callback that counts. One call in all means that the popup's closing
    // was reported and the refusal at 19 stars was not.
    EXPECT_EQ(closes, 1);
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(opened.size(), 1u);
    // A search from the end that may match just at position 0 is a test for the beginning of the
    // text.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    int rated = 0;
    // Counts just the events with a single text parameter "rate"; "kv_rating" events with other
    // parameters are passed over. Text is tested before it is read, as a parameter may hold
    // something else.
    for (const auto& r : recorder->Records())
        if (r.name == "kv_rating" && r.parameters.size() == 1 && r.parameters[0].Text() &&
            *r.parameters[0].Text() == "rate")
            ++rated;
    EXPECT_EQ(rated, 1);
    const auto prefs = data / "KVDatabase.db";
    // These flags are stored as the text "true". A key that was never written gives an empty row
    // and fails the comparison as well.
    for (const char* key : {"PlayerLikeApp", "PlayerDidReview", "kv_rating_disable"})
        EXPECT_EQ(BootHarness::QueryRow(prefs, std::string("SELECT data FROM KVUserPrefs WHERE id = '") + key + "'"),
                  std::vector<std::string>{"true"})
            << key;
}

// This platform has no share sheet, so the won level's end screen offers no share (and no prize
// for one) though the built-in record pays one: no picture is written into the player's folder,
// and nothing is paid when the app comes back from the background.
TEST(RatingShareBootTest, WithoutAShareSheetTheEndScreenOffersNoShareAndWritesNoPicture) {
    // The pictures have a folder apart from the player's data, so the test's own screenshots
    // cannot be taken for ones written by the game.
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    // Both amounts start equal and would pass the comparison if the callback ended early; the
    // check on "built" catches that case.
    int coinsBeforeTap = -1, coinsAfter = -1;
    bool shown = true, built = false;
    // A first start, whose tutorial package the player finishes; the next start opens the map.
    BootHarness::Boot(data.Path(), {}, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        auto tutorial = classic->GetPackageResourcesProvider("First_Steps");
        ASSERT_TRUE(tutorial && tutorial->PackageConfig());
        // The target is the tutorial's number of levels. This relies on the tutorial coming first
        // in the campaign's order and on one star for each level.
        CompleteUpTo(*classic, *database, static_cast<int>(tutorial->PackageConfig()->LevelIds.size()));
        runtime.Step(Engine::Testing::kFrame);
    });
    const BootHarness::BootOptions onMap{.title = "share", .arrived = BootHarness::MapArrived};
    BootHarness::Boot<Engine::SdlRenderer>(data.Path(), onMap, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy && easy->PackageConfig());
        auto load = easy->LoadPack();
        runtime.RunUntil([&] { return load.IsCompleted(); }, 600);
        auto open = easy->GoToLevelScene(easy->PackageConfig()->LevelIds.front(), classic);
        // Screen, board and clock come into being one after the other, so each is tested before
        // the next is read. The running clock shows that play has begun.
        ASSERT_TRUE(runtime.RunUntil(
            [] {
                const auto scene = Quintara::Nonogram::NonogramScene::Find();
                return scene.screen && scene.screen->Board() && scene.screen->Board()->IsTimerRunning() &&
                       !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
            },
            900))
            << "the level did not open";
        // Wins the level without input, since just the end screen matters here.
        Quintara::Nonogram::NonogramScene::Find().screen->ForceComplete(false);
        ASSERT_TRUE(
            runtime.RunUntil([] { return Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(); }, 300));
        Engine::Testing::StepFrames(runtime, 600);  // the whole sequence has played
        // The argument includes inactive objects in the search. Without it a hidden button would
        // not be found, and hidden could not be told from missing.
        auto* share = Engine::FindObjectOfType<Quintara::Share::ScreenShareButtonGraphics>(true);
        ASSERT_TRUE(share);
        built = true;
        shown = share->gameObject()->activeInHierarchy();
        ShootIn(runtime, "en", out / "share-endscreen-en.png");
        ShootIn(runtime, "de", out / "share-endscreen-de.png");
        // Read after the end sequence has played, so the level's own reward is already in it and
        // cannot look like a prize for sharing.
        coinsBeforeTap = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        // Going to the background and back is what the app would see around a share, and the
        // moment a prize would be paid.
        runtime.SendApplicationPause(true);
        runtime.SendApplicationPause(false);
        // A few frames leave room for a payment that does not come at once.
        Engine::Testing::StepFrames(runtime, 5);
        coinsAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
    });
    EXPECT_TRUE(built) << "the end screen carries the share button";
    EXPECT_FALSE(shown) << "no share sheet here, so no share button";
    EXPECT_EQ(coinsAfter, coinsBeforeTap) << "no share, no prize";
    // Looks just at files directly in the data folder that have the game's screenshot prefix and
    // more than 1000 bytes.
    int pictureFiles = 0;
    for (const auto& entry : fs::directory_iterator(data.Path()))
        if (entry.path().filename().string().rfind("QuintaraScreenShot_", 0) == 0 && fs::file_size(entry.path()) > 1000)
            ++pictureFiles;
    EXPECT_EQ(pictureFiles, 0);
}
