// End to end: the menu bar over the maps, on the real boot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "screens/menubar/UIMainMenu.h"
#include "screens/menubar/UISpecialMenuButton.h"
#include "screens/special/MapSpecialLoaderGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::MenuBar::UIMainMenu;
using Quintara::ServiceLocator::GameServices;
using Names = std::vector<std::string>;

using BootHarness::MapArrived;

// Boots the real game off screen on the manual clock to its first scene and plays there; a drawing
// boot (an SdlRenderer) draws for pictures. The scene it arrived on.
template <class Renderer = Engine::NullRenderer>
std::string Boot(const fs::path& dataDir, const BootHarness::Play& play,
                 const fs::path& assets = QUINTARA_TEST_ASSETS) {
    return BootHarness::WatchedBoot<Renderer>(
               dataDir, play, {.assets = assets, .title = "menubar", .arrived = BootHarness::FirstSceneArrived})
        .firstScene;
}

// The shipped assets with the special campaign opening at `stars` classic stars.
fs::path SpecialAtStars(const fs::path& into, int stars) {
    fs::copy(QUINTARA_TEST_ASSETS, into, fs::copy_options::recursive);
    const fs::path defaults = into / "resources" / "KVRemoteConfig" / "RemoteConfigDefaults.json";
    nlohmann::json json;
    std::ifstream(defaults) >> json;
    json["SpecialCampaignOffersRemoteConfig"]["RequiredStars"] = stars;
    std::ofstream(defaults) << json.dump(2);
    return into;
}

using BootHarness::BarButton;
using BootHarness::Click;
using BootHarness::CountRows;
using BootHarness::ShootInEachLanguage;

// What the bar shows now: its buttons on screen, and the marked ones.
struct BarState {
    bool shown = false;
    Names visible;
    Names selected;
};

BarState Bar() {
    BarState state;
    auto* menu = UIMainMenu::Instance();
    if (!menu) return state;
    state.shown = menu->buttonsGroup->activeInHierarchy();
    for (const auto& ref : menu->menuButtons) {
        if (ref->gameObject()->activeInHierarchy()) state.visible.push_back(ref->gameObject()->name);
        if (ref->IsSelected()) state.selected.push_back(ref->gameObject()->name);
    }
    return state;
}

bool WaitFor(Engine::Runtime& runtime, const std::string& scene) {
    return Engine::Testing::RunUntilAnswered(
        runtime,
        [&] {
            auto* active = Engine::SceneManager::GetActiveScene();
            return active && active->name() == scene &&
                   !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
                   (scene != "MapClassic" || MapArrived());
        },
        1200, Engine::Testing::kFrame, std::chrono::microseconds(200));
}

// The package cards of the special map once it has built them; 0 when it never does.
size_t CarouselCards(Engine::Runtime& runtime) {
    using Quintara::Special::MapSpecialLoaderGraphics;
    MapSpecialLoaderGraphics* map = nullptr;
    Engine::Testing::RunUntilAnswered(
        runtime,
        [&] {
            map = Engine::FindObjectOfType<MapSpecialLoaderGraphics>();
            return map && map->IsReady();
        },
        1200, Engine::Testing::kFrame, std::chrono::microseconds(200));
    return map && map->IsReady() ? map->EachPackageBlock().size() : 0;
}

}  // namespace

// A returning player's map carries the bar with the campaigns the game registers, the classic one
// marked; the tutorial level of a first start shows no bar. Tapping Special opens the carousel
// map and marks Special, tapping Classic leads back. The game database is read after.
TEST(MenuBarBootTest, TheBarOnTheMapsMarksTheCampaignInFrontAndSwitchesBetweenThem) {
    Engine::Testing::TempDir data;
    BarState onTutorial;
    EXPECT_EQ(Boot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) { onTutorial = Bar(); }), "Nonogram");
    EXPECT_TRUE(UIMainMenu::Instance() == nullptr) << "the bar goes with its run";
    EXPECT_FALSE(onTutorial.shown) << "no bar over the first level";

    BarState onMap, onSpecial, backOnClassic;
    bool specialRegistered = false, specialAvailable = false;
    std::string afterSpecial, afterClassic;
    size_t specialCards = 0;
    const std::string first = Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Engine::Testing::StepFrames(runtime, 2);
        onMap = Bar();
        auto special = GameServices::GetService<Quintara::Campaign::ISpecialCampaignProgression>();
        specialRegistered = special != nullptr;
        specialAvailable = special && special->IsAvailable();
        auto* specialButton = BarButton("Special");
        ASSERT_TRUE(specialButton);
        Click(runtime, ui, *specialButton->gameObject());
        WaitFor(runtime, "MapSpecial");
        afterSpecial = Engine::SceneManager::GetActiveScene()->name();
        specialCards = CarouselCards(runtime);
        onSpecial = Bar();
        auto* classicButton = BarButton("Classic");
        ASSERT_TRUE(classicButton);
        Click(runtime, ui, *classicButton->gameObject());
        WaitFor(runtime, "MapClassic");
        afterClassic = Engine::SceneManager::GetActiveScene()->name();
        Engine::Testing::StepFrames(runtime, 2);
        backOnClassic = Bar();
    });
    ASSERT_EQ(first, "MapClassic");
    EXPECT_TRUE(onMap.shown);
    EXPECT_EQ(onMap.visible, (Names{"Classic", "Special", "Surprise", "Event"}));
    EXPECT_EQ(onMap.selected, Names{"Classic"});
    EXPECT_TRUE(specialRegistered) << "the game registers the special campaign";
    EXPECT_TRUE(specialAvailable) << "it opens with no star";
    EXPECT_EQ(afterSpecial, "MapSpecial");
    EXPECT_EQ(specialCards, 2u) << "the carousel holds the special packages, Winter and Seaside";
    EXPECT_TRUE(onSpecial.shown);
    EXPECT_EQ(onSpecial.selected, Names{"Special"});
    EXPECT_EQ(afterClassic, "MapClassic");
    EXPECT_EQ(backOnClassic.selected, Names{"Classic"});
    EXPECT_EQ(backOnClassic.visible, (Names{"Classic", "Special", "Surprise", "Event"}));

    // The bar writes nothing of its own: the first start's onboarding row is all the game kept.
    const fs::path game = data.Path() / "GamePersistence.db";
    EXPECT_EQ(CountRows(game, "SELECT COUNT(*) FROM CompletedOnboardingDao"), 1);
    EXPECT_EQ(CountRows(game, "SELECT COUNT(*) FROM LevelProgressDao WHERE Completed = 1"), 0);
}

// The classic map with the bar, and the special map it opens with Special marked, in English and
// German. The pictures go to QUINTARA_SCREENSHOT_DIR when that is set, else to a temporary folder.
TEST(MenuBarBootTest, TheMapWithTheBarIsDrawnInEnglishAndGerman) {
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    Boot(data.Path(), nullptr);  // the first start ends on the tutorial level
    std::vector<fs::path> taken;
    const std::string first =
        Boot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto shoot = [&](const std::string& name) {
                for (const auto& file : ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
                         return out / ("MenuBar_" + name + "_" + language + ".png");
                     }))
                    taken.push_back(file);
            };
            shoot("MapClassic");
            auto* special = BarButton("Special");
            ASSERT_TRUE(special);
            Click(runtime, ui, *special->gameObject());
            ASSERT_TRUE(WaitFor(runtime, "MapSpecial"));
            CarouselCards(runtime);
            shoot("MapSpecial");
        });
    ASSERT_EQ(first, "MapClassic");
    ASSERT_EQ(taken.size(), 4u);
    for (const auto& file : taken) EXPECT_GT(fs::file_size(file), 1000u) << file;
}

// A special campaign that needs 12 stars: its button shows the lock and the count, and a tap on it
// opens nothing.
TEST(MenuBarBootTest, TheSpecialButtonIsLockedWithItsStarsUntilTheClassicCampaignHasThem) {
    Engine::Testing::TempDir data, assetsCopy, pictures;
    const fs::path assets = SpecialAtStars(assetsCopy.Path() / "assets", 12);
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    Boot(data.Path(), nullptr, assets);
    std::string stars, afterTap;
    bool locked = false, interactable = true;
    std::vector<fs::path> taken;
    const std::string first = Boot<Engine::SdlRenderer>(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            Engine::Testing::StepFrames(runtime, 2);
            auto* special = BarButton("Special");
            ASSERT_TRUE(special);
            stars = special->starLockAmount->text;
            locked = special->lockedGroup->activeInHierarchy();
            interactable = special->button->interactable;
            taken = ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
                return out / ("MenuBar_SpecialLocked_" + language + ".png");
            });
            Click(runtime, ui, *special->gameObject());
            Engine::Testing::StepFrames(runtime, 30);
            afterTap = Engine::SceneManager::GetActiveScene()->name();
        },
        assets);
    ASSERT_EQ(first, "MapClassic");
    EXPECT_EQ(stars, "12");
    EXPECT_TRUE(locked);
    EXPECT_FALSE(interactable);
    EXPECT_EQ(afterTap, "MapClassic") << "a locked campaign opens nothing";
    for (const auto& file : taken) EXPECT_GT(fs::file_size(file), 1000u) << file;
}
