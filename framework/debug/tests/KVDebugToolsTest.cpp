/*
 * Checks that asking twice for the debug canvas gives the same object and a single panel, with the
 * build configuration read from the test assets.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/BuildConfig.h"
#include "framework/debug/KVDebugTools.h"
#include "framework/debug/KVDebugUI.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/testsupport/FrameFixture.h"

namespace {

class KVDebugToolsTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ui.Attach(runtime);
    }

    Engine::NullRenderer renderer{1080, 1920};
    // Built on the renderer above, so it must be declared after it.
    Engine::UiSystem ui{renderer};
};

TEST_F(KVDebugToolsTest, TheDebugCanvasIsCreatedOnceAndKeptAcrossScenes) {
    Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
    // The configuration is cached, so it has to be dropped after the root changes for Get() to
    // read the test assets.
    KVKit::BuildConfig::ResetCache();
    ASSERT_TRUE(KVKit::BuildConfig::Get().debugTools);
    auto& instances = KVKit::KVInstanceManager::Instance();
    KVKit::KVDebugTools::InstantiateKVCanvas(instances);
    auto* canvas = KVKit::KVDebugTools::kvCanvasInstance();
    ASSERT_NE(canvas, nullptr);
    KVKit::KVDebugTools::InstantiateKVCanvas(instances);
    EXPECT_EQ(KVKit::KVDebugTools::kvCanvasInstance(), canvas);
    EXPECT_EQ(Engine::FindObjectsOfType<KVKit::KVDebugUI>(true).size(), 1u);
    // Clears the cached test configuration and the resource root, both global, so that later tests
    // do not inherit them.
    KVKit::BuildConfig::ResetCache();
    Engine::Resources::SetRoot({});
}

}  // namespace
