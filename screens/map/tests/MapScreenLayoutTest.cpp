/*
 * Builds the real classic map at three window sizes and compares the rectangles of its bars and
 * buttons with positions worked out from the canvas size. Each round sets up its own application
 * configuration, sprites, runtime, renderer and services, loads the scene, saves a picture and
 * then measures. The order matters: the scene must be open before its root can be found, and the
 * services are cleared before the next round registers its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "presentation/art/UiSprites.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "screens/testsupport/RecordingMapCampaign.h"
#include "startup/services/GameServices.h"

namespace {

using Engine::Rect;
using Quintara::Map::MapScenes;
using Quintara::ServiceLocator::GameServices;

// Follows the path one child name per level. A missing child is reported by name and ends the walk
// with an empty Rect, so the test goes on to its other checks instead of using a null object.
Rect RectAt(const Engine::GameObject& root, const std::vector<std::string>& path) {
    const Engine::GameObject* o = &root;
    for (const auto& name : path) {
        o = o->FindChild(name);
        if (o == nullptr) {
            ADD_FAILURE() << "no " << name;
            return {};
        }
    }
    return *Engine::RectLayout::CanvasRectOf(*o);
}

// The classic map's chrome on windows of other shapes than the reference: the top bar spans the
// canvas's width with its items spread evenly inside it, and the buttons under the bar and over the
// menu bar keep to their corners. The pictures go to QUINTARA_SCREENSHOT_DIR when that is set.
TEST(MapScreenLayout, TheBarsAndTheCornerButtonsFollowTallAndWideWindows) {
    struct Case {
        const char* name;
        int width, height;  // the window, in pixels
        float canvasWidth, canvasHeight;
    };
    // The canvas has two units per window pixel in all three cases: 540 by 1170 becomes 1080 by
    // 2340, and 900 by 960 becomes 1800 by 1920. The extra room thus appears in one direction at a
    // time.
    const std::vector<Case> cases = {
        {"reference", 540, 960, 1080, 1920},
        {"tall", 540, 1170, 1080, 2340},
        {"wide", 900, 960, 1800, 1920},
    };
    Engine::Testing::TempDir temp;
    std::ifstream texts(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
    OstrelLocalization::UI::Localization::AddLocalizationStrings(
        std::string(std::istreambuf_iterator<char>(texts), std::istreambuf_iterator<char>()));
    const auto out = PopupScreenshotTesting::ShotFolder(temp.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::Configure({.dataDir = temp.Path()});
        ASSERT_TRUE(Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                                       Quintara::Art::UiSprites::kBundleName));
        Engine::Runtime runtime;
        Engine::SdlRenderer renderer({"map", c.width, c.height, true});
        Engine::UiSystem ui{renderer};
        ui.Attach(runtime);
        // Registered in each round, because the end of the loop clears all services.
        GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(
            std::make_shared<ScreensTesting::RecordingClassic>());
        MapScenes::RegisterScenes();
        Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
        // The load is asynchronous, so frames are run until the map screen can be found; a timeout
        // ends the test before the pointer is used.
        ASSERT_TRUE(runtime.RunUntil([] { return MapScenes::Find() != nullptr; }, 60, Engine::Testing::kFrame));
        Engine::Testing::StepFrames(runtime, 3);
        auto& root = *MapScenes::Find()->gameObject();
        auto* canvas = root.GetComponent<Engine::Canvas>();
        PopupScreenshotTesting::DrawAndSave(renderer, *canvas, Engine::Color::black(),
                                            out / (std::string("MapLayout_") + c.name + ".png"));
        // Brings the layout up to date before any rectangle is read.
        Engine::Canvas::ForceUpdateCanvases();
        const float w = c.canvasWidth, h = c.canvasHeight, bar = MapScenes::TopBarHeight;
        ASSERT_FLOAT_EQ(canvas->CanvasSize().x, w);
        ASSERT_FLOAT_EQ(canvas->CanvasSize().y, h);

        const Rect top = RectAt(root, {"SafeArea", "TopBar"});
        // Rectangles start at their lower left corner with y going up, so a bar at the top edge
        // begins at h - bar. The scroll area below ends at exactly that height, without gap or
        // overlap.
        EXPECT_EQ(top, (Rect{0, h - bar, w, bar}));
        EXPECT_EQ(RectAt(root, {"SafeArea", "Scroll"}), (Rect{0, 0, w, h - bar})) << "the map scrolls under the bar";
        // Left to right, 14 apart at the reference width; a wider bar shares its room out evenly.
        std::vector<Rect> items;
        for (const char* item : {"Crowns", "Stars", "VipDailyReward", "Shop", "HowToPlay"})
            items.push_back(RectAt(root, {"SafeArea", "TopBar", item}));
        // The room beyond 1080 is split into fifths, one per item, with half a share on each side
        // of it. At 1800 the extra is 720: each outer margin grows by 72 to 86 and each of the
        // four gaps by 144 to 158, and 2 * 72 + 4 * 144 is 720 again. At 1080 the extra is zero
        // and the spacing stays 14.
        const float extra = w - 1080;
        EXPECT_FLOAT_EQ(items.front().x, 14 + extra / 10);
        EXPECT_FLOAT_EQ(items.back().xMax(), w - 14 - extra / 10);
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            EXPECT_FLOAT_EQ(items[i + 1].x - items[i].xMax(), 14 + extra / 5) << "after item " << i;
            EXPECT_FLOAT_EQ(items[i].center().y, top.center().y) << "item " << i;
        }

        // These three hang from the bar's lower edge, so a taller canvas moves them up with it.
        // The Vip button ends 176 below the bar and the offer starts at 200, which leaves 24
        // between them.
        EXPECT_EQ(RectAt(root, {"SafeArea", "Vip"}), (Rect{24, h - bar - 24 - 152, 152, 152}));
        EXPECT_EQ(RectAt(root, {"SafeArea", "Settings"}), (Rect{w - 24 - 152, h - bar - 24 - 152, 152, 152}));
        EXPECT_EQ(RectAt(root, {"SafeArea", "PackVipOffer"}), (Rect{10, h - bar - 200 - 200, 300, 200}));
        // Over the menu bar, level with the surprise level's button (under the bar it took no tap).
        EXPECT_EQ(RectAt(root, {"SafeArea", "ExpertCampaign"}), (Rect{w - 40 - 200, 280, 200, 176}));
        EXPECT_EQ(RectAt(root, {"SafeArea", "SurpriseLevelMapButton"}), (Rect{40, 280, 200, 200}));
        GameServices::Clear();
    }
}

}  // namespace
