/*
 * Loads the boot scene on a recording renderer and checks the texts it draws and where they sit.
 */
#include <gtest/gtest.h>

#include "app/BootScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST(BootSceneTest, ShowsTheNameAndTheVersion) {
    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    Quintara::BootScene::Register("1.2.3");
    Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
    // The load is asynchronous, so frames must run before the scene exists; ten is the limit.
    ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded(Quintara::BootScene::kSceneName); }, 10));
    runtime.Step(1.0 / 60.0);

    std::vector<std::string> texts;
    for (const auto& c : renderer.Commands())
        if (c.kind == Engine::NullRenderer::Command::Kind::Text) texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Quintara", "Version 1.2.3"}));
    // The title sits in the upper half of the screen, the version below it.
    const auto& commands = renderer.Commands();
    // The indexing below needs three commands: the title is taken to be the second and the version
    // the third.
    ASSERT_GE(commands.size(), 3u);
    // Half of the 960 high screen is 480, and y grows downwards, so a smaller middle lies higher.
    EXPECT_LT(commands[1].rect.y + commands[1].rect.height / 2, 480);
    EXPECT_GT(commands[2].rect.y, commands[1].rect.y);
}

}  // namespace
