/*
 * Opens the three cloud popups in English and German, draws each off screen and judges the
 * pictures by sampled pixels and title text. For each picture the test sets the language, opens a
 * popup through its own OpenPopup, and lets Shoot wait for it, draw it, close it and see its scene
 * unloaded. The frames and titles go into a map keyed by popup and language, and are compared once
 * the last popup has closed. The conflict popup's figures are checked earlier, while it is still
 * open, because its text fields go away with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Text.h"
#include "framework/time/DateTimeTicks.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/cloud/CloudPopupScenes.h"
#include "screens/cloud/SolveSaveConflictGraphics.h"
#include "screens/cloud/WantCloudDesyncGraphics.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "screens/testsupport/FramePixels.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "startup/services/SaveConflictComparer.h"

namespace {

using OstrelLocalization::UI::Localization;
using PixelTesting::Differing;
using PixelTesting::Over;
using PixelTesting::Shows;
using Quintara::Art::UiStyle;
using Quintara::Cloud::SolveSaveConflictGraphics;

// One side of a conflict with fixed figures and a fixed time of last play. ApplySave hands back a
// finished task and changes nothing, so the same figures can be shown again and again.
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

// Counts back in ticks: 3 hours are 3 * 3600 = 10800 seconds' worth. The cast comes first so that
// the whole product is made in 64 bits. The clock is read at each call, so two calls differ by the
// moment between them.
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

    // Holds copies of what was seen, so a picture and its title can still be compared after the
    // popup is gone. If the popup never appeared the title stays empty, which the later title
    // check reports.
    struct Shot {
        Engine::PixelBuffer frame;
        std::string title;
    };

    // Waits for the popup to open, draws it, hands it to `whileOpen`, then closes it.
    template <class T>
    Shot Shoot(const std::string& scene, const std::string& file, const std::function<void(T&)>& whileOpen = {}) {
        // Written by the predicate below through its reference capture and used after the wait.
        T* popup = nullptr;
        EXPECT_TRUE(runtime.RunUntil(
            [&] {
                // Looked up afresh at each try, because the popup may not exist yet when the wait
                // begins. Being found is not enough: the picture is meant to show the popup after
                // its opening has ended.
                popup = Engine::FindObjectOfType<T>();
                return popup && popup->IsOpen();
            },
            90));
        // EXPECT_TRUE lets the code go on after a timeout, so a popup that was never found has to
        // be caught here. One that was found but did not open in time is still drawn, which leaves
        // a picture to look at.
        if (!popup) return {};
        Shot shot{Draw(*popup->gameObject(), file), {}};
        // The title is found by its object names, Panel and then Title. If either is not there the
        // title stays empty and no pointer is followed.
        if (auto* panel = popup->gameObject()->FindChild("Panel"))
            if (auto* title = panel->FindChild("Title"))
                shot.title = title->template GetComponent<Engine::Text>()->text;
        if (whileOpen) whileOpen(*popup);
        popup->ClosePopup();
        // The scene has to be gone before the next shot: FindObjectOfType could otherwise return
        // this closing popup when the same type is opened again.
        EXPECT_TRUE(runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 90));
        return shot;
    }
};

// The conflict popup as it opens (nothing picked) and with the cloud side picked, and the connect
// and disconnect popups, in English and German.
TEST_F(CloudPopupScreenshotTest, TheCloudPopupsDrawInEnglishAndGerman) {
    // Each side of the conflict shows its own save's figures.
    const std::function<void(SolveSaveConflictGraphics&)> figures = [](SolveSaveConflictGraphics& popup) {
        // The numbers belong to the sides made further down: the first one given to the comparer
        // is the local save (14 levels, 2 packs), the second the cloud save (37 and 5). The pack
        // count is what the crowns fields show.
        EXPECT_EQ(popup.clearedLevelsLocal->text, "14");
        EXPECT_EQ(popup.totalCrownsLocal->text, "2");
        EXPECT_EQ(popup.clearedLevelsCloud->text, "37");
        EXPECT_EQ(popup.totalCrownsCloud->text, "5");
    };
    // Read with operator[] further down, so a key spelt differently there would give an empty
    // Shot, not an error at the lookup.
    std::map<std::string, Shot> shots;
    for (const std::string language : {"en", "de"}) {
        // Set before the popups open, so that they are built with this language's texts.
        Localization::SetCurrentLanguage(language);
        for (bool picked : {false, true}) {
            auto arguments = std::make_shared<Quintara::Initialization::SolveSaveConflictSceneArguments>();
            // The local save is 3 hours old and the cloud save 24 * 9 = 216 hours, one on each
            // side of the two-day limit, so the picture holds both a time since and a date.
            arguments->ConflictComparer = std::make_shared<Quintara::Initialization::SaveConflictComparer>(
                std::make_shared<Side>(14, 2, HoursAgo(3)), std::make_shared<Side>(37, 5, HoursAgo(24 * 9)));
            arguments->SolveConflict = [](Quintara::Persistence::CloudSaveConflictSolution) {};
            SolveSaveConflictGraphics::OpenPopup(arguments);
            // The pick has to come before Shoot, which draws first and calls whileOpen afterwards.
            // The popup need only exist here; Shoot waits for it to be open.
            if (picked) {
                ASSERT_TRUE(
                    runtime.RunUntil([&] { return Engine::FindObjectOfType<SolveSaveConflictGraphics>(); }, 10));
                Engine::FindObjectOfType<SolveSaveConflictGraphics>()->PickCloud();
                // Gives the select animators time to move on from the pick before the picture is
                // taken.
                Engine::Testing::StepFrames(runtime, 30);
            }
            const std::string name = std::string("CloudConflict_") + (picked ? "Picked_" : "Open_") + language;
            shots[name] = Shoot<SolveSaveConflictGraphics>("PopupSolveCloudSaveConflict", name, figures);
        }
        Quintara::Cloud::WantCloudSyncGraphics::OpenPopup(nullptr);
        shots["CloudConnect_" + language] =
            Shoot<Quintara::Cloud::WantCloudSyncGraphics>("PopupWantCloudSync", "CloudConnect_" + language);
        Quintara::Cloud::WantCloudDesyncGraphics::OpenPopup(nullptr);
        shots["CloudDisconnect_" + language] =
            Shoot<Quintara::Cloud::WantCloudDesyncGraphics>("PopupWantCloudDesync", "CloudDisconnect_" + language);
    }
    // The language is a static setting and would otherwise stay German for a test that runs later
    // in the same process.
    Localization::SetCurrentLanguage("en");

    // Each popup: the dim over the map (black here), the white card, the title in the language.
    const Engine::Color dim = Over(UiStyle::Overlay, Engine::Color::black());
    for (const std::string popup :
         {"CloudConflict_Open_", "CloudConflict_Picked_", "CloudConnect_", "CloudDisconnect_"}) {
        SCOPED_TRACE(popup);
        const auto& english = shots[popup + "en"];
        const auto& german = shots[popup + "de"];
        // An ASSERT, since the sample points below are fixed positions in a picture 540 wide and
        // mean nothing in one of another size.
        ASSERT_EQ(english.frame.width, 540);
        EXPECT_TRUE(Shows(english.frame, 10, 10, dim));
        EXPECT_TRUE(Shows(english.frame, 60, 300, UiStyle::Board)) << "the card";
        EXPECT_FALSE(english.title.empty());
        // A title containing LocaleKey would be the lookup key shown in place of its text.
        EXPECT_EQ(english.title.find("LocaleKey"), std::string::npos) << english.title;
        EXPECT_NE(german.title, english.title);
        // The compared area runs from 44 to 496 across, which leaves 44 on each side of the 540,
        // so the dim border takes no part in the comparison.
        EXPECT_GT(Differing(english.frame, german.frame, 44, 150, 496, 800), 500) << "the texts differ";
    }
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        // The confirm button is pale until a side is picked; the picked side gets the accent frame.
        const auto& open = shots["CloudConflict_Open_" + language].frame;
        const auto& picked = shots["CloudConflict_Picked_" + language].frame;
        // The same point is read in both pictures, so the pair of checks shows that the pick
        // changed the button. The point at 277, 490 is used the same way for the frame of the
        // cloud side.
        EXPECT_FALSE(Shows(open, 300, 730, UiStyle::Primary)) << "nothing picked yet";
        EXPECT_TRUE(Shows(picked, 300, 730, UiStyle::Primary));
        EXPECT_TRUE(Shows(open, 277, 490, UiStyle::Board)) << "the cloud side unframed";
        EXPECT_TRUE(Shows(picked, 277, 490, UiStyle::Accent)) << "the cloud side framed";
        EXPECT_TRUE(Shows(picked, 65, 490, UiStyle::Board)) << "the local side unframed";
        // The login button in the accent colour, the close cross in ink; the red disconnect button.
        EXPECT_TRUE(Shows(shots["CloudConnect_" + language].frame, 110, 585, UiStyle::Accent));
        EXPECT_TRUE(Shows(shots["CloudConnect_" + language].frame, 444, 275, UiStyle::Ink));
        EXPECT_TRUE(Shows(shots["CloudDisconnect_" + language].frame, 295, 610, UiStyle::Danger));
    }
}

}  // namespace
