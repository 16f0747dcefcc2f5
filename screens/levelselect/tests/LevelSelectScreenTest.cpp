#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/levelselect/LevelSelectScene.h"
#include "screens/testsupport/RecordingMapCampaign.h"
#include "screens/testsupport/RecordingSceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::LevelSelect::LevelSelectGraphics;
using Quintara::ServiceLocator::GameServices;

// A package whose content is not on the device, with no internet to fetch it: the screen shows
// its no-internet panel and no tiles, and both the back key and the panel's button lead to the map.
TEST(LevelSelectScreen, WithoutThePackageAndWithoutInternetThePanelShowsAndLeadsBackToTheMap) {
    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    auto campaign = std::make_shared<ScreensTesting::RecordingClassic>();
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
    ASSERT_TRUE(runtime.RunUntil(
        [&] {
            screen = Engine::FindObjectOfType<LevelSelectGraphics>();
            return screen && screen->checkInternetConnectionParent &&
                   screen->checkInternetConnectionParent->activeInHierarchy();
        },
        120, Engine::Testing::kFrame));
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

}  // namespace
