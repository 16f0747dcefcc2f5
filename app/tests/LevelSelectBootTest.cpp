// End to end: the level selection of a package and the buy-pack popup, on the real boot.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "app/BootScene.h"
#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVInitialization.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/buypack/UIBuyPackPopup.h"
#include "screens/levelselect/LevelSelectButtonGraphics.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/levelselect/LevelSelection.h"
#include "screens/levelselect/LevelSelectorGroup.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "startup/boot/GameInitialization.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::Play;
using BootHarness::PlayedLevel;
using BootHarness::QueryRow;
using BootHarness::WaitForOpen;
using Quintara::LevelSelect::LevelAvailability;
using Quintara::LevelSelect::LevelSelectButtonGraphics;
using Quintara::LevelSelect::LevelSelectGraphics;
using Quintara::ServiceLocator::GameServices;

// Boots the real game to its first level on the given assets and plays there.
template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const fs::path& assets, const Play& play) {
    // Forwards to the shared harness with this file's window title. The default renderer draws
    // nothing; the test that takes pictures passes the SDL one instead.
    BootHarness::Boot<Renderer>(dataDir, {.assets = assets, .title = "levelselect"}, play);
}

// The shipped assets with package prices switched on: 250 coins a classic package, 5000 for Master.
fs::path PricedAssets(const fs::path& into) {
    // The copy keeps the price change away from the shipped assets. `into` must not exist yet
    // while its parent must: the copy creates just the last folder and fails on files that are
    // already there.
    fs::copy(QUINTARA_TEST_ASSETS, into, fs::copy_options::recursive);
    const fs::path defaults = into / "resources" / "KVRemoteConfig" / "RemoteConfigDefaults.json";
    nlohmann::json json;
    // The temporary stream closes at the end of this statement, so the file is no longer open for
    // reading when it is rewritten below.
    std::ifstream(defaults) >> json;
    // Replaces the whole price record. The nested pairs become JSON objects, so Medium, which has
    // no override, costs the classic default of 250, while Master takes its own 5000.
    json["PackCostRemoteConfig"] = {{"IsActive", true},
                                    {"DefaultValue", {{"classic", 250}}},
                                    {"PackCostOverride", {{"classic", {{"Master", 5000}}}}}};
    std::ofstream(defaults) << json.dump(2);
    return into;
}

// Plays frames until a level-select screen has laid out its tiles; its tiles in order.
std::vector<LevelSelectButtonGraphics*> WaitForTiles(Engine::Runtime& runtime) {
    // Set inside the wait and read after it. If the 600 frames run out with no screen it is still
    // null and the list returned is empty, so callers check the tiles before using them.
    LevelSelectGraphics* screen = nullptr;
    runtime.RunUntil(
        [&] {
            // Searched for on each pass, because changing scenes replaces the screen object and an
            // earlier pointer would not do.
            screen = Engine::FindObjectOfType<LevelSelectGraphics>();
            // The rows are filled after the screen appears, so finding the screen is not enough.
            // The level scene must be gone as well, or the tiles could be taken in the middle of a
            // scene change.
            return screen && !screen->Rows().empty() && !Engine::SceneManager::IsSceneLoaded("Nonogram");
        },
        600);
    std::vector<LevelSelectButtonGraphics*> tiles;
    if (!screen) return tiles;
    Engine::Testing::StepFrames(runtime, 2);  // the layout settles
    // Row by row and slot by slot, which makes tile i stand for level config i; the tests index
    // both lists with the same number. Null slots and slots without the tile component are passed
    // over.
    for (const auto& row : screen->Rows())
        for (const auto& slot : row->levelSelectors)
            if (slot)
                if (auto* tile = slot->GetComponent<LevelSelectButtonGraphics>()) tiles.push_back(tile);
    return tiles;
}

// Copies the states out as values, since the tile pointers are of no use once the screen closes
// and the comparison happens after the boot has ended.
std::vector<LevelAvailability> States(const std::vector<LevelSelectButtonGraphics*>& tiles) {
    std::vector<LevelAvailability> states;
    for (auto* tile : tiles) states.push_back(tile->AvailabilityStatus());
    return states;
}

// Gives false if the map is not alone within 600 frames. A loaded map scene does not suffice,
// because the scene being left can still be loaded beside it; waiting for both others to go means
// that a later search cannot find a screen of the old scene.
bool WaitForMap(Engine::Runtime& runtime) {
    return runtime.RunUntil(
        [] {
            return Engine::SceneManager::IsSceneLoaded("MapClassic") &&
                   !Engine::SceneManager::IsSceneLoaded("LevelSelect") &&
                   !Engine::SceneManager::IsSceneLoaded("Nonogram");
        },
        600);
}

}  // namespace

// Easy's level selection, opened as the map opens it: a fresh package has level 1 playable and the
// rest locked; the back key returns to the map. Rows seeded for levels 1 and 3 (out of order)
// leave level 2 the playable one, and its tile opens it in the level screen. The buy-pack popup
// spends the price of a locked package and leads to its level selection; for a package dearer
// than the balance it spends nothing. The game database and the credit store are read after.
TEST(LevelSelectBootTest, LevelSelectionPlaysTheFirstUncompletedLevelAndTheBuyPackPopupSpendsOrRefuses) {
    using LA = LevelAvailability;
    Engine::Testing::TempDir data, assetsCopy;
    const fs::path assets = PricedAssets(assetsCopy.Path() / "assets");
    // Everything the play observes is stored in these locals and compared after the boot. A failed
    // ASSERT in the play leaves only the lambda, so the comparisons still run on whatever was
    // stored by then.
    std::vector<LA> fresh, seeded;
    std::string freshTimer, seededTimer, opened, easySecond;
    bool completedHasPicture = false, shopOpened = false;
    // No balance is -1, so a play that stops early fails the purchase check: -1 is compared with
    // -1 - 250 = -251.
    int coinsBefore = -1, coinsAfterBuy = -1, coinsAfterRefusal = -1;
    std::string priceShown, mediumSelection;
    Boot(data.Path(), assets, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy);

        // The first visit has to come before any progress is inserted, as it records how an
        // untouched package looks.
        classic->GoToLevelSelectScene(easy);
        auto tiles = WaitForTiles(runtime);
        ASSERT_EQ(tiles.size(), 12u);
        fresh = States(tiles);
        freshTimer = tiles[0]->timerText->text;
        ui.Input().InjectBackKey();
        ASSERT_TRUE(WaitForMap(runtime)) << "the back key did not lead to the map";

        // Levels 1 and 3 completed, out of order; level 1 with a record of 62 minutes 5 seconds.
        for (int index : {0, 2}) {
            // Starts from the level's present progress, or a default if it has none, so only the
            // two fields set below change. The row goes in through the game's own database
            // service, and the selection opened next shows it.
            auto row = easy->GetLevelProgressWithDefault(easy->LevelConfigs()[index]->Id);
            row.Completed = true;
            // 3725 seconds are 62 * 60 + 5, so the tile must read 62:05: the minutes run past 59
            // and do not turn into hours. The 40 seconds of level 3 are not compared with
            // anything.
            row.FastestTimeInSeconds = index == 0 ? 3725 : 40;
            ASSERT_TRUE(database->InsertData(row));
        }
        easySecond = easy->LevelConfigs()[1]->Id;
        // The selection is opened afresh, and the tiles are fetched again because the earlier ones
        // belonged to the screen that the back key closed.
        classic->GoToLevelSelectScene(easy);
        tiles = WaitForTiles(runtime);
        ASSERT_EQ(tiles.size(), 12u);
        seeded = States(tiles);
        seededTimer = tiles[0]->timerText->text;
        // A completed tile shows its solution with one texel per cell across, so the texture must
        // be as wide as the level.
        completedHasPicture =
            tiles[0]->solutionImage && tiles[0]->solutionImage->sprite &&
            tiles[0]->solutionImage->sprite->GetTexture()->Width() == easy->LevelConfigs()[0]->Width();
        // Tile 1 is level 2, the one gap between the two completed levels and so the tile that can
        // be played.
        Click(runtime, ui, *tiles[1]->gameObject());
        opened = PlayedLevel(runtime);

        // The map, and a locked package offered for 250 coins.
        auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
        loader->LoadScene(Quintara::Constants::AssetBundleNames::MapClassic,
                          Quintara::Constants::SceneNames::MapClassic);
        ASSERT_TRUE(WaitForMap(runtime));
        auto medium = classic->GetPackageResourcesProvider("Medium");
        // The purchase proves something only if the package is still locked at this point.
        ASSERT_TRUE(medium && !classic->IsPackageUnlocked("Medium"));
        // Read just before the popup opens, so that the difference to the balance after the tap is
        // the price and nothing else.
        coinsBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Quintara::BuyPack::UIBuyPackPopup::Open(medium, classic, nullptr);
        auto* popup = WaitForOpen<Quintara::BuyPack::UIBuyPackPopup>(runtime);
        ASSERT_TRUE(popup);
        priceShown = popup->priceText->text;
        Click(runtime, ui, *popup->buyButton->gameObject());
        // Read right after the tap and before the success popup is handled: the coins are taken by
        // the purchase itself, not by closing the popup that follows.
        coinsAfterBuy = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        auto* thanks = WaitForOpen<Quintara::Popups::PopupPurchaseSuccessGraphics>(runtime);
        ASSERT_TRUE(thanks) << "no purchase-success popup after the purchase";
        // The lookup goes in two steps so that an absent panel gives null and fails the ASSERT
        // below, where a chained call would dereference it.
        auto* close = thanks->gameObject()->FindChild("Panel")
                          ? thanks->gameObject()->FindChild("Panel")->FindChild("CloseButton")
                          : nullptr;
        ASSERT_TRUE(close);
        Click(runtime, ui, *close);
        // Closing the success popup is what leads on to the level selection of the package just
        // bought.
        tiles = WaitForTiles(runtime);
        ASSERT_FALSE(tiles.empty()) << "the purchase did not lead to the package's level selection";
        // The non-empty tile list shows that a level-select screen was found, so this search is
        // expected to find it too; its package id tells Medium's selection from Easy's.
        mediumSelection = Engine::FindObjectOfType<LevelSelectGraphics>()->Selection()->PackageResourcesProvider()->Id;

        // Too few coins for Master: nothing is spent and the popup stays.
        loader->LoadScene(Quintara::Constants::AssetBundleNames::MapClassic,
                          Quintara::Constants::SceneNames::MapClassic);
        ASSERT_TRUE(WaitForMap(runtime));
        // Master's override of 5000 applies here. The refusal depends on the balance left after
        // buying Medium being below that sum.
        Quintara::BuyPack::UIBuyPackPopup::Open(classic->GetPackageResourcesProvider("Master"), classic, nullptr);
        popup = WaitForOpen<Quintara::BuyPack::UIBuyPackPopup>(runtime);
        ASSERT_TRUE(popup);
        Click(runtime, ui, *popup->buyButton->gameObject());
        shopOpened = WaitForOpen<Quintara::Shop::ShopPopupGraphics>(runtime) != nullptr;
        // Taken once the shop has had its chance to open, so a late deduction would show up as
        // well.
        coinsAfterRefusal = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        EXPECT_TRUE(Engine::FindObjectOfType<Quintara::BuyPack::UIBuyPackPopup>()) << "the popup stays under the shop";
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    EXPECT_EQ(fresh, (std::vector<LA>{LA::Available, LA::Locked, LA::Locked, LA::Locked, LA::Locked, LA::Locked,
                                      LA::Locked, LA::Locked, LA::Locked, LA::Locked, LA::Locked, LA::Locked}));
    EXPECT_EQ(freshTimer, "00:00");
    // Level 2 is playable as the first uncompleted level. Level 4 stays locked although level 3
    // before it is completed: a win out of order opens nothing after it.
    EXPECT_EQ(seeded, (std::vector<LA>{LA::Completed, LA::Available, LA::Completed, LA::Locked, LA::Locked, LA::Locked,
                                       LA::Locked, LA::Locked, LA::Locked, LA::Locked, LA::Locked, LA::Locked}));
    EXPECT_EQ(seededTimer, "62:05");
    EXPECT_TRUE(completedHasPicture);
    EXPECT_EQ(opened, easySecond) << "the playable tile opens its level";
    EXPECT_EQ(priceShown, "250");
    EXPECT_EQ(coinsAfterBuy, coinsBefore - 250);
    EXPECT_EQ(mediumSelection, "Medium");
    EXPECT_EQ(coinsAfterRefusal, coinsAfterBuy) << "too few coins spend nothing";
    EXPECT_TRUE(shopOpened) << "too few coins open the shop";

    const fs::path game = data.Path() / "GamePersistence.db";
    // The harness returns each column as text, hence "1" and not a number.
    EXPECT_EQ(QueryRow(game, "SELECT Bought FROM PackProgressDao WHERE Id = 'Medium'"),
              (std::vector<std::string>{"1"}));
    // The refused package has a row too, with its flag at 0, so the check needs the row to exist
    // and not merely to lack a purchase.
    EXPECT_EQ(QueryRow(game, "SELECT Bought FROM PackProgressDao WHERE Id = 'Master'"),
              (std::vector<std::string>{"0"}));
    // The coins are kept in a separate database, as JSON text under the credit manager's key. The
    // frames run at the end of the play give that store time to write.
    const auto credits =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(credits.size(), 1u);
    // Looks for the key and the number as plain text, which relies on the JSON being stored
    // without a space after the colon.
    EXPECT_NE(credits[0].find("\"kCreditSoftCurrency\":" + std::to_string(coinsAfterBuy)), std::string::npos)
        << credits[0];
}

namespace {

using BootHarness::Shoot;

}  // namespace

// Level select of Easy fresh and mid-package, and the buy-pack popup over the map, in English and
// German. The pictures go to QUINTARA_SCREENSHOT_DIR when that is set, else to a temporary folder.
TEST(LevelSelectBootTest, LevelSelectionAndTheBuyPackPopupAreDrawnInEnglishAndGerman) {
    Engine::Testing::TempDir data, assetsCopy, temp;
    const fs::path assets = PricedAssets(assetsCopy.Path() / "assets");
    // The temporary folder is created either way and lives until the test ends, so the size checks
    // at the bottom can still read the pictures.
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : temp.Path();
    std::vector<std::string> names;
    Boot<Engine::SdlRenderer>(data.Path(), assets, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
        ASSERT_TRUE(classic && database && loader);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        // Takes one picture per language and ends on the map, ready for the next caller. A failed
        // ASSERT in here returns from this lambda alone and the play goes on; the count of names
        // at the end then comes out short.
        auto shootSelection = [&](const std::string& name) {
            for (const char* language : {"en", "de"}) {
                // Set before the screen opens, so that its texts are made in this language.
                OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
                classic->GoToLevelSelectScene(easy);
                ASSERT_FALSE(WaitForTiles(runtime).empty());
                const std::string file = "LevelSelect_" + name + "_" + language + ".png";
                Shoot(runtime, out / file);
                names.push_back(file);
                // Going back to the map unloads the selection. Otherwise the next `WaitForTiles`
                // could return at once with the screen of the previous language.
                loader->LoadScene(Quintara::Constants::AssetBundleNames::MapClassic,
                                  Quintara::Constants::SceneNames::MapClassic);
                ASSERT_TRUE(WaitForMap(runtime));
            }
        };
        // Has to run before the rows below are inserted, since both rounds use the same database.
        shootSelection("fresh");
        // Five levels won, one of them out of order, one started and left.
        for (int index : {0, 1, 2, 3, 5}) {
            auto row = easy->GetLevelProgressWithDefault(easy->LevelConfigs()[index]->Id);
            row.Completed = true;
            // Gives each level a time of its own: 45, 62, 79, 96 and 130 seconds for the indexes
            // 0, 1, 2, 3 and 5.
            row.FastestTimeInSeconds = 45 + index * 17;
            ASSERT_TRUE(database->InsertData(row));
        }
        // Index 4 is the gap left by the wins above, so the level in progress is also the first
        // uncompleted one. With no saved state, an empty record is used.
        auto saved = easy->GetLevelSavedState(easy->LevelConfigs()[4]->Id);
        Quintara::Persistence::LevelSaveStateDao state = saved ? *saved : Quintara::Persistence::LevelSaveStateDao{};
        // A default record does not carry the level's id, so it is set in both cases; without it
        // the row would not belong to this level.
        state.Id = easy->LevelConfigs()[4]->Id;
        state.CurrentPaintedTiles = 3;
        ASSERT_TRUE(database->InsertData(state));
        shootSelection("mid");
        // The popup is drawn over the map, where the last call of `shootSelection` has left the
        // game.
        for (const char* language : {"en", "de"}) {
            OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
            Quintara::BuyPack::UIBuyPackPopup::Open(classic->GetPackageResourcesProvider("Medium"), classic, nullptr);
            auto* popup = WaitForOpen<Quintara::BuyPack::UIBuyPackPopup>(runtime);
            ASSERT_TRUE(popup);
            const std::string file = std::string("PopupBuyPack_") + language + ".png";
            Shoot(runtime, out / file);
            names.push_back(file);
            popup->ClosePopup();
            // The popup's scene must be unloaded before the next round, or `WaitForOpen` could
            // find the popup in the earlier language.
            ASSERT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupBuyPack"); }, 120));
        }
    });
    // Two pictures each for the fresh selection, the one in progress and the popup: 3 * 2 = 6.
    EXPECT_EQ(names.size(), 6u);
    // A file that was never written makes `file_size` throw, and the lower bound of 1000 bytes
    // catches one that is empty or cut short.
    for (const auto& name : names) EXPECT_GT(fs::file_size(out / name), 1000u) << name;
}
