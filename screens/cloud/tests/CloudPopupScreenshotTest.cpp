#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "framework/time/DateTimeTicks.h"
#include "presentation/localization/Localization.h"
#include "screens/cloud/CloudPopupScenes.h"
#include "screens/cloud/SolveSaveConflictGraphics.h"
#include "screens/cloud/WantCloudDesyncGraphics.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "startup/services/SaveConflictComparer.h"

namespace {

using OstrelLocalization::UI::Localization;
using Quintara::Cloud::SolveSaveConflictGraphics;

struct Side : Quintara::Initialization::ISolveConflictFile {
    Side(int levels, int packs, KVKit::DateTime played) : levels_(levels), packs_(packs), played_(played) {}
    int32_t LevelProgression() const override { return levels_; }
    int32_t PackProgression() const override { return packs_; }
    KVKit::DateTime lastPlayedTime() const override { return played_; }
    KVKit::Task<void> ApplySave() override { return KVKit::Task<void>::FromResult(); }
    void Dispose() override {}
    int levels_, packs_;
    KVKit::DateTime played_;
};

KVKit::DateTime HoursAgo(int hours) {
    using KVKit::DateTimeTicks;
    return DateTimeTicks::FromTicks(DateTimeTicks::ToTicks(KVKit::DateTime::UtcNow()) -
                                    std::int64_t(hours) * 3600 * DateTimeTicks::TicksPerSecond);
}

// The cloud popups drawn off screen once open. The pictures go to QUINTARA_SCREENSHOT_DIR when that
// is set, else to the test's temporary folder.
class CloudPopupScreenshotTest : public PopupScreenshotTesting::PopupScreenshotFixture {
protected:
    void RegisterPopupScenes() override { Quintara::Cloud::CloudPopupScenes::RegisterScenes(); }

    template <class T>
    void Shoot(const std::string& scene, const std::string& file) {
        T* popup = nullptr;
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                popup = Engine::FindObjectOfType<T>();
                return popup && popup->IsOpen();
            },
            90));
        const auto frame = Draw(*popup->gameObject(), file);
        EXPECT_EQ(frame.width, 540);
        Engine::Ref<T> ref(popup);
        popup->ClosePopup();
        EXPECT_TRUE(runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 90));
    }
};

// The conflict popup as it opens (nothing picked) and with the cloud side picked, and the connect
// and disconnect popups, in English and German.
TEST_F(CloudPopupScreenshotTest, TheCloudPopupsDrawInEnglishAndGerman) {
    for (const char* language : {"en", "de"}) {
        Localization::SetCurrentLanguage(language);
        for (bool picked : {false, true}) {
            auto arguments = std::make_shared<Quintara::Initialization::SolveSaveConflictSceneArguments>();
            arguments->ConflictComparer = std::make_shared<Quintara::Initialization::SaveConflictComparer>(
                std::make_shared<Side>(14, 2, HoursAgo(3)), std::make_shared<Side>(37, 5, HoursAgo(24 * 9)));
            arguments->SolveConflict = [](Quintara::Persistence::CloudSaveConflictSolution) {};
            SolveSaveConflictGraphics::OpenPopup(arguments);
            if (picked) {
                ASSERT_TRUE(
                    runtime.RunUntil([&] { return Engine::FindObjectOfType<SolveSaveConflictGraphics>(); }, 10));
                Engine::FindObjectOfType<SolveSaveConflictGraphics>()->PickCloud();
                Engine::Testing::StepFrames(runtime, 30);
            }
            Shoot<SolveSaveConflictGraphics>("PopupSolveCloudSaveConflict",
                                             std::string("CloudConflict_") + (picked ? "Picked_" : "Open_") + language);
        }
        Quintara::Cloud::WantCloudSyncGraphics::OpenPopup(nullptr);
        Shoot<Quintara::Cloud::WantCloudSyncGraphics>("PopupWantCloudSync", std::string("CloudConnect_") + language);
        Quintara::Cloud::WantCloudDesyncGraphics::OpenPopup(nullptr);
        Shoot<Quintara::Cloud::WantCloudDesyncGraphics>("PopupWantCloudDesync",
                                                        std::string("CloudDisconnect_") + language);
    }
    Localization::SetCurrentLanguage("en");
}

}  // namespace
