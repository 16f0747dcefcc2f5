/*
 * Opens the news screen through the scene loader on the built content and samples single pixels of
 * the drawn picture, so that badge, button and check mark are tested where a player would see
 * them. One pass per language goes through three stages: unclaimed, first coin reward claimed,
 * everything claimed. Each pass gets its own database, sets the shared coin balance back to zero
 * and closes the screen at its end, because the next pass looks the popup up by scene name. The
 * sampled positions are fixed pixels and hold for a picture 540 wide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/BundleResources.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/SQLDatabase.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/news/NewsEntry.h"
#include "screens/news/NewsEntryGraphics.h"
#include "screens/news/NewsProvider.h"
#include "screens/news/NewsScenes.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/testsupport/FramePixels.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace {

using OstrelLocalization::UI::Localization;
using PixelTesting::Shows;
using Quintara::Art::UiStyle;
using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;
using Quintara::News::NewsEntryGraphics;
using Quintara::News::RewardType;

// The news screen over the shipped announcements, drawn off screen with the game's sprites and
// texts, unclaimed, with the first coin reward claimed, and with everything claimed. The pictures
// go to QUINTARA_SCREENSHOT_DIR when that is set, else to the test's temporary folder.
class NewsScreenshotTest : public PopupScreenshotTesting::PopupScreenshotFixture {
protected:
    NewsScreenshotTest() : PopupScreenshotFixture("news") {}
    void RegisterPopupScenes() override { Quintara::News::NewsScenes::RegisterScenes(); }
    void SetUp() override {
        PopupScreenshotFixture::SetUp();
        // Content is read from the build's output folder, while the data folder is the temporary
        // one.
        Engine::Application::Configure(
            {.dataDir = temp.Path(), .packagedDataDir = std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR)});
        Quintara::Content::BundleResources::SetProvider(nullptr);
        credit->Install();
    }
    void TearDown() override {
        // The pointer is still empty when a test ends before its first FreshDatabase.
        if (database) database->Dispose();
        Quintara::ServiceLocator::GameServices::Clear();
        Quintara::Content::BundleResources::UnloadAll();
        Quintara::Content::BundleResources::SetProvider(nullptr);
    }
    // A fresh game database: nothing claimed.
    void FreshDatabase(const std::string& language) {
        if (database) database->Dispose();
        // The language is part of the file name (News-en.db, News-de.db), so rows claimed in the
        // English pass cannot make the German entries start as claimed.
        database = std::make_shared<Quintara::Persistence::SQLDatabase>(
            "GamePersistence", temp.Path() / ("News-" + language + ".db"), Quintara::Persistence::GameTables::All());
        Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Persistence::IDatabase>(database);
    }
    // Loads the scene and runs frames until its popup reports open. A timeout records a failure
    // but does not stop the test: the result is then null, or a popup that was found but never
    // opened.
    Quintara::Popups::PopupBaseGraphics* OpenAndWait() {
        loader->LoadScene(AssetBundleNames::SceneNews, SceneNames::WhatsNew, Engine::LoadSceneMode::Additive);
        Quintara::Popups::PopupBaseGraphics* popup = nullptr;
        EXPECT_TRUE(runtime.RunUntil(
            [&] {
                // Cleared on every poll, so a popup found earlier that has since gone is not
                // returned.
                popup = nullptr;
                for (auto* p : Engine::FindObjectsOfType<Quintara::Popups::PopupBaseGraphics>(true))
                    if (p->sceneName == SceneNames::WhatsNew) popup = p;
                return popup && popup->IsOpen();
            },
            90));
        return popup;
    }
    // The test takes the order of this result as the order on screen: views[0] is checked against
    // row 0.
    std::vector<NewsEntryGraphics*> Views() { return Engine::FindObjectsOfType<NewsEntryGraphics>(false); }
    // Where an entry of the list shows its "new" badge and its check mark, rows 156 pixels apart.
    static int Badge(int row) { return 143 + 156 * row; }
    // The check mark sits 93 pixels below the badge of its row: row 0 has them at 236 and 143, row
    // 4 at 860 and 767.
    static int Check(int row) { return 236 + 156 * row; }

    std::shared_ptr<Quintara::Persistence::SQLDatabase> database;
    // One credit object serves both languages, so its balance carries over unless it is reset.
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
};

TEST_F(NewsScreenshotTest, TheNewsScreenDrawsInEnglishAndGermanBeforeDuringAndAfterClaiming) {
    std::vector<std::string> englishTitles;
    // English has to come first: the German pass compares its first title with the one collected
    // here.
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        Localization::SetCurrentLanguage(language);
        FreshDatabase(language);
        // The last check expects exactly 150. Without this reset the German pass would start at
        // 150 and end at 300.
        credit->Balance = 0;
        auto* popup = OpenAndWait();
        ASSERT_TRUE(popup);
        auto views = Views();
        // Asserted, not just expected, because the code below indexes the views and samples rows 0
        // to 4.
        ASSERT_EQ(views.size(), 5u);
        for (auto* view : views) {
            EXPECT_FALSE(view->titleLabel->text.empty());
            // A title that still contains this text is a raw key, which means its translation was
            // not found.
            EXPECT_EQ(view->titleLabel->text.find("LocaleKey"), std::string::npos) << view->titleLabel->text;
            EXPECT_TRUE(view->image->sprite) << view->Entry()->UniqueId;
        }
        if (language == "en")
            for (auto* view : views) englishTitles.push_back(view->titleLabel->text);
        else
            EXPECT_NE(views[0]->titleLabel->text, englishTitles[0]) << "the German entry has its own title";
        const auto start = Draw(*popup->gameObject(), "WhatsNew_start_" + language);
        // At another width the sampled coordinates would hit other parts of the screen.
        ASSERT_EQ(start.width, 540);
        ASSERT_EQ(views[0]->Entry()->Reward, RewardType::Coins) << "the first entry is the coin gift";
        // Every entry unclaimed: its red badge, and its button where the check mark goes.
        for (int row = 0; row < 5; ++row) {
            EXPECT_TRUE(Shows(start, 188, Badge(row), UiStyle::Danger)) << "row " << row;
            EXPECT_FALSE(Shows(start, 414, Check(row), UiStyle::Success)) << "row " << row;
        }
        // 322 lies on the coin button and left of the check mark's 414, so the two samples of this
        // row do not overlap.
        EXPECT_TRUE(Shows(start, 322, Check(0), UiStyle::Primary)) << "the coin button";

        // The first coin reward claimed: its entry alone loses the badge and shows the check.
        views[0]->coinButton->onClick.Invoke();
        const auto mid = Draw(*popup->gameObject(), "WhatsNew_mid_" + language);
        // Seeing the background colour proves the badge is gone, not merely drawn in another
        // colour.
        EXPECT_TRUE(Shows(mid, 188, Badge(0), UiStyle::Background));
        EXPECT_TRUE(Shows(mid, 414, Check(0), UiStyle::Success));
        for (int row = 1; row < 5; ++row) {
            EXPECT_TRUE(Shows(mid, 188, Badge(row), UiStyle::Danger)) << "row " << row;
            EXPECT_FALSE(Shows(mid, 414, Check(row), UiStyle::Success)) << "row " << row;
        }

        // Everything claimed or seen.
        for (auto* view : views) {
            // This runs on the first entry too, although it is claimed already, and on entries
            // without coins, which must also end as claimed.
            view->ClaimCoinReward();
            EXPECT_TRUE(view->IsClaimed());
        }
        const auto end = Draw(*popup->gameObject(), "WhatsNew_end_" + language);
        // The exact sum also shows that the second claim of the first entry paid nothing.
        EXPECT_EQ(credit->Balance, 150) << "the two coin rewards of the shipped news";
        for (int row = 0; row < 5; ++row) {
            EXPECT_TRUE(Shows(end, 188, Badge(row), UiStyle::Background)) << "row " << row;
            EXPECT_TRUE(Shows(end, 414, Check(row), UiStyle::Success)) << "row " << row;
        }

        popup->ClosePopup();
        // Waits for the unload, so the next pass cannot find this popup under the same scene name.
        // The view pointers of this pass are not used after it.
        EXPECT_TRUE(runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(SceneNames::WhatsNew); }, 90));
    }
}

}  // namespace
