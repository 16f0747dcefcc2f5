// The popups over a screen with the UI system's own check of partial frames on: on the software
// path every frame that redraws only the regions whose graphics changed is drawn again whole, and
// any pixel where the two differ is logged as an error. Each popup opens (its scale and fade), rests,
// and closes; no frame of it may differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/BundleResources.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/SQLDatabase.h"
#include "screens/cloud/CloudPopupScenes.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "screens/news/NewsScenes.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/popups/PopupScenes.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;

// On before the fixture makes its UI system (which reads it once), off again after the test.
struct PartialFrameCheck {
    PartialFrameCheck() { setenv("QUINTARA_CHECK_PARTIAL_FRAMES", "1", 1); }
    ~PartialFrameCheck() { unsetenv("QUINTARA_CHECK_PARTIAL_FRAMES"); }
};

class PopupPartialFramesTest : private PartialFrameCheck, public PopupScreenshotTesting::PopupScreenshotFixture {
protected:
    PopupPartialFramesTest() : PopupScreenshotFixture("partial") {}
    void RegisterPopupScenes() override {
        Quintara::Cloud::CloudPopupScenes::RegisterScenes();
        Quintara::Popups::PopupScenes::RegisterScenes();
        Quintara::News::NewsScenes::RegisterScenes();
    }
    void SetUp() override {
        PopupScreenshotFixture::SetUp();
        // The news screen reads its announcements from the built content and its claims from the game database.
        Engine::Application::Configure(
            {.dataDir = temp.Path(), .packagedDataDir = std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR)});
        Quintara::Content::BundleResources::SetProvider(nullptr);
        credit->Install();
        database = std::make_shared<Quintara::Persistence::SQLDatabase>("GamePersistence", temp.Path() / "News.db",
                                                                        Quintara::Persistence::GameTables::All());
        Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Persistence::IDatabase>(database);
    }
    void TearDown() override {
        database->Dispose();
        Quintara::ServiceLocator::GameServices::Clear();
        Quintara::Content::BundleResources::UnloadAll();
        Quintara::Content::BundleResources::SetProvider(nullptr);
    }

    // Opens the popup of `scene`, lets it rest, closes it, and counts the partial frames drawn.
    void OpenRestAndClose(const std::string& scene, const std::function<void()>& open) {
        SCOPED_TRACE(scene);
        open();
        Quintara::Popups::PopupBaseGraphics* popup = nullptr;
        ASSERT_TRUE(FramesUntil(
            [&] {
                popup = nullptr;
                for (auto* p : Engine::FindObjectsOfType<Quintara::Popups::PopupBaseGraphics>(true))
                    if (p->sceneName == scene) popup = p;
                return popup && popup->IsOpen();
            },
            120));
        FramesUntil([] { return false; }, 60);
        popup->ClosePopup();
        EXPECT_TRUE(FramesUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 120));
        FramesUntil([] { return false; }, 10);
    }
    // Steps frames until `done` holds, at most `most` of them, counting the partial ones.
    bool FramesUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            runtime.Step(Engine::Testing::kFrame);
            const auto& stats = ui.LastFrameStats();
            partialFrames += stats.drawn && !stats.whole;
        }
        return done();
    }

    Engine::Testing::LogCapture log;
    std::shared_ptr<Quintara::Persistence::SQLDatabase> database;
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    int partialFrames = 0;
};

// Off until the software renderer draws every piece of a texture from one copy in a frame: today
// a popup card's bottom corners, drawn before a piece that asks for a finer copy, stay coarser
// than a whole frame draws them.
TEST_F(PopupPartialFramesTest, TheCloudFeedbackAndNewsPopupsDrawEveryPartialFrameAsAWholeFrameWould) {
    OpenRestAndClose(SceneNames::PopupWantCloudSync,
                     [] { Quintara::Cloud::WantCloudSyncGraphics::OpenPopup(nullptr); });
    OpenRestAndClose(SceneNames::PopupPurchaseSuccess, [] {
        using Quintara::Popups::PopupPurchaseSuccessSceneArguments;
        Quintara::Popups::PopupPurchaseSuccessGraphics::OpenPopup(PopupPurchaseSuccessSceneArguments::Create(
            Quintara::Popups::PurchaseFeedbackMessageEnum::SoftCurrencyPack, nullptr, {"600"}));
    });
    OpenRestAndClose(SceneNames::WhatsNew, [&] {
        loader->LoadScene(AssetBundleNames::SceneNews, SceneNames::WhatsNew, Engine::LoadSceneMode::Additive);
    });
    EXPECT_GT(partialFrames, 10) << "too few partial frames for the check to see";
    for (const auto& text : log.Texts(Engine::LogType::Error))
        if (text.find("A partial frame left") != std::string::npos) ADD_FAILURE() << text;
}

}  // namespace
