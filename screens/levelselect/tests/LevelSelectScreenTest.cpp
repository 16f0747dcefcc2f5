#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "presentation/art/UiSprites.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/levelselect/LevelSelectScene.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "screens/testsupport/RecordingMapCampaign.h"
#include "screens/testsupport/RecordingSceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::LevelSelect::LevelSelectGraphics;
using Quintara::ServiceLocator::GameServices;

// Opens the level selection of a package whose content is not on the device, with no internet to
// fetch it, and returns the screen once its no-internet panel shows.
LevelSelectGraphics* OpenWithoutInternet(Engine::Runtime& runtime,
                                         std::shared_ptr<ScreensTesting::RecordingClassic> campaign) {
    auto config = std::make_shared<Quintara::Content::PackageConfig>();
    config->Id = "Faraway";
    config->DependentAssetBundles = {"pkg-faraway"};
    config->LevelIds = {"levelId_900", "levelId_901"};
    auto package = std::make_shared<Quintara::Campaign::PackageResourcesProvider>(config, campaign);
    auto args = std::make_shared<Quintara::Campaign::LevelSelectSceneArguments>();
    args->PackageResourcesProvider = package;
    args->CampaignProgression = campaign;
    auto loader = std::make_shared<ScreensTesting::RecordingLoader>();
    loader->SetArgumentsForScene("level-select", "LevelSelect", args);
    GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);

    Quintara::LevelSelect::LevelSelectScene::RegisterScenes();
    Engine::SceneManager::LoadSceneAsync("level-select", "LevelSelect");
    LevelSelectGraphics* screen = nullptr;
    const bool shown = runtime.RunUntil(
        [&] {
            screen = Engine::FindObjectOfType<LevelSelectGraphics>();
            return screen && screen->checkInternetConnectionParent &&
                   screen->checkInternetConnectionParent->activeInHierarchy();
        },
        120, Engine::Testing::kFrame);
    return shown ? screen : nullptr;
}

// A package whose content is not on the device, with no internet to fetch it: the screen shows
// its no-internet panel and no tiles, and both the back key and the panel's button lead to the map.
TEST(LevelSelectScreen, WithoutThePackageAndWithoutInternetThePanelShowsAndLeadsBackToTheMap) {
    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    auto campaign = std::make_shared<ScreensTesting::RecordingClassic>();
    LevelSelectGraphics* screen = OpenWithoutInternet(runtime, campaign);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->loadingIndicatorParent->activeInHierarchy());
    EXPECT_TRUE(screen->Rows().empty());
    ASSERT_TRUE(screen->IsBackKeySet()) << "the no-internet panel has a way back";

    ui.Input().InjectBackKey();
    runtime.Step(Engine::Testing::kFrame);
    EXPECT_EQ(campaign->opened.size(), 1u);
    EXPECT_FALSE(screen->IsBackKeySet());
    // The panel's own button goes the same way.
    auto* back = screen->checkInternetConnectionParent->FindChild("BackButton");
    ASSERT_TRUE(back);
    back->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(campaign->opened.size(), 2u);
    GameServices::Clear();
}

Engine::Rect RectOf(const Engine::GameObject* object) {
    if (object == nullptr) {
        ADD_FAILURE() << "missing";
        return {};
    }
    return *Engine::RectLayout::CanvasRectOf(*object);
}

// The screen on windows of other shapes than the reference: the header spans the canvas's width less
// the margins with the back and help buttons at its ends and the package's name taking the room
// between them, the tiles' column reaches down to the screen's foot and the panel stays centred.
// The pictures go to QUINTARA_SCREENSHOT_DIR when that is set.
TEST(LevelSelectScreen, TheHeaderAndTheTilesFollowTallAndWideWindows) {
    struct Case {
        const char* name;
        int width, height;  // the window, in pixels
        float w, h;         // the canvas
    };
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
        Engine::SdlRenderer renderer({"level-select", c.width, c.height, true});
        Engine::UiSystem ui{renderer};
        ui.Attach(runtime);
        LevelSelectGraphics* screen =
            OpenWithoutInternet(runtime, std::make_shared<ScreensTesting::RecordingClassic>());
        ASSERT_TRUE(screen);
        Engine::GameObject* root = screen->gameObject()->parent();
        PopupScreenshotTesting::DrawAndSave(renderer, *root->GetComponent<Engine::Canvas>(), Engine::Color::black(),
                                            out / (std::string("LevelSelectLayout_") + c.name + ".png"));
        Engine::Canvas::ForceUpdateCanvases();

        const float margin = 32, header = 360, extra = c.w - 1080;
        auto* top = screen->gameObject()->FindChild("Header");
        ASSERT_TRUE(top);
        EXPECT_EQ(RectOf(top), (Engine::Rect{margin, c.h - margin - header, c.w - 2 * margin, header}));
        auto* titles = top->FindChild("TitleRow");
        ASSERT_TRUE(titles);
        const auto back = RectOf(titles->FindChild("BackButton"));
        const auto name = RectOf(titles->FindChild("PackageName"));
        const auto help = RectOf(titles->FindChild("HelpButton"));
        EXPECT_FLOAT_EQ(back.x, margin + 68);
        EXPECT_FLOAT_EQ(help.xMax(), c.w - margin - 68);
        EXPECT_FLOAT_EQ(name.width, 520 + extra) << "the name takes the room the buttons leave";
        EXPECT_FLOAT_EQ(name.x - back.xMax(), 28);
        EXPECT_FLOAT_EQ(help.x - name.xMax(), 28);
        EXPECT_FLOAT_EQ(RectOf(top->FindChild("ProgressRow")->FindChild("Progress")).center().x, c.w / 2);
        EXPECT_EQ(RectOf(screen->gameObject()->FindChild("Levels")),
                  (Engine::Rect{0, margin, c.w, c.h - 440 - margin}));
        const auto panel = RectOf(screen->checkInternetConnectionParent.Get());
        EXPECT_EQ(panel, (Engine::Rect{c.w / 2 - 460, c.h / 2 - 80 - 380, 920, 760}));
        EXPECT_FLOAT_EQ(RectOf(screen->checkInternetConnectionParent->FindChild("BackButton")).y, panel.y + 64);
        GameServices::Clear();
    }
}

}  // namespace
