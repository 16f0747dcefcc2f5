/*
 * Tests the general-purpose popups: a confirmation with an action, the failure notice, the quit
 * question, a component that removes its object, and the table of popup scenes. The popup tests
 * open a scene, wait until it has opened, answer it through a button or the back key, and check
 * what the answer set off. Where a test opens the same scene again it first waits for the unload,
 * since the loader ignores a request for a scene that is still open. The key and table tests open
 * no popup.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/popups/ExitGameConfirmationPopup.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/FailedActionSceneArguments.h"
#include "screens/popups/GenericConfirmationSceneArguments.h"
#include "screens/popups/PopupActionConfirmationGraphics.h"
#include "screens/popups/ShowOnDebug.h"
#include "screens/tests/PopupTestFixture.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace {

using namespace Quintara::Popups;
using OstrelLocalization::UI::Localization;
using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;

class GenericPopupsTest : public PopupTesting::PopupFixture {
protected:
    // Walks from Panel down a slash-separated path, one child per part. For "Row/Ok" the first
    // pass looks up "Row" and moves start to 4; the second finds no slash, takes the rest, "Ok",
    // and stops. A missing child makes object null, which ends the loop, and the assertion then
    // prints the path.
    void Click(PopupBaseGraphics& popup, const std::string& buttonPath) {
        Engine::GameObject* object = popup.gameObject()->FindChild("Panel");
        for (std::size_t start = 0; object;) {
            const auto slash = buttonPath.find('/', start);
            // Without a further slash the count is npos - start, which substr cuts to what is left
            // of the path.
            object = object->FindChild(buttonPath.substr(start, slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        ASSERT_NE(object, nullptr) << buttonPath;
        object->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    bool WaitClosed(const std::string& scene) {
        return runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 90, PopupTesting::kFrame);
    }
};

TEST_F(GenericPopupsTest, OnlyTheConfirmControlRunsTheConfirmationAction) {
    // NoArguments presses the confirm button as Confirm does, but on a popup opened with null
    // arguments, which must close without running anything.
    enum class Answer { Confirm, Cancel, BackKey, NoArguments };
    struct Case {
        const char* name;
        Answer answer;
        int actionRuns;
    };
    const std::vector<Case> cases = {
        {"confirm", Answer::Confirm, 1},
        {"cancel button", Answer::Cancel, 0},
        {"back key", Answer::BackKey, 0},
        {"confirm without arguments", Answer::NoArguments, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        std::shared_ptr<GenericConfirmationSceneArguments> args;
        if (c.answer != Answer::NoArguments) {
            args = std::make_shared<GenericConfirmationSceneArguments>();
            // The action refers to this iteration's counter, so it must not stay with the loader
            // after the close; the last check of the loop expects the stored arguments to be gone.
            args->ConfirmAction = [&] { ++runs; };
        }
        auto* popup = Open<PopupActionConfirmationGraphics>(AssetBundleNames::PopupSkipTutorial,
                                                            SceneNames::PopupSkipTutorial, args);
        ASSERT_TRUE(RunUntilOpen(popup));
        switch (c.answer) {
            case Answer::Confirm:
            case Answer::NoArguments:
                Click(*popup, "ConfirmButton");
                Click(*popup, "ConfirmButton");  // a second tap while closing changes nothing
                break;
            case Answer::Cancel:
                Click(*popup, "CancelButton");
                break;
            case Answer::BackKey:
                PressBack();
                break;
        }
        ASSERT_TRUE(WaitClosed(SceneNames::PopupSkipTutorial));
        EXPECT_EQ(runs, c.actionRuns);
        EXPECT_TRUE(Unlocked());
        EXPECT_EQ(loader->GetSceneArguments(AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial),
                  nullptr);
    }
}

TEST_F(GenericPopupsTest, FailureNoticeShowsTheTextsOfItsTypeAndRunsOnCloseAfterClosing) {
    // Texts for three of the failure types, enough for the cases below; CloudSyncCancel is covered
    // by the key test instead.
    Localization::AddLocalizationStrings(R"({"en": {
        "CloudSaveSyncErrorDescriptionLocaleKey": "The game could not be synced.",
        "CloudSaveAutomaticSyncErrorTitleLocaleKey": "Automatic sync failed",
        "CloudSaveSyncErrorTitleLocaleKey": "Sync failed",
        "CloudSaveSyncErrorConfirmButtonLocaleKey": "OK",
        "FeedbackSubscriptionHintFailDescriptionLocaleKey": "The purchase did not go through.",
        "FeedbackSubscriptionHintFailTitleLocaleKey": "Purchase failed",
        "FeedbackSubscriptionHintFailButtonLocaleKey": "Close"}})");
    Localization::SetCurrentLanguage("en");
    struct Case {
        FailedActionType type;
        const char* title;
        const char* message;
        const char* button;
    };
    // The two sync errors share message and button and differ in the title alone.
    const std::vector<Case> cases = {
        {FailedActionType::AutomaticCloudSyncError, "Automatic sync failed", "The game could not be synced.", "OK"},
        {FailedActionType::CloudSyncError, "Sync failed", "The game could not be synced.", "OK"},
        {FailedActionType::Purchase, "Purchase failed", "The purchase did not go through.", "Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        int closed = 0;
        bool unlockedAtClose = false;
        FailedActionGraphics::OpenPopup(c.type, [&] {
            ++closed;
            unlockedAtClose = Unlocked();
        });
        FailedActionGraphics* popup = nullptr;
        ASSERT_TRUE(runtime.RunUntil([&] { return (popup = Find<FailedActionGraphics>(SceneNames::PopupActionFail)); },
                                     5, PopupTesting::kFrame));
        ASSERT_TRUE(RunUntilOpen(popup));
        EXPECT_EQ(popup->titleText->text, c.title);
        EXPECT_EQ(popup->messageText->text, c.message);
        EXPECT_EQ(popup->buttonText->text, c.button);
        EXPECT_EQ(closed, 0);
        Click(*popup, "Button");
        ASSERT_TRUE(WaitClosed(SceneNames::PopupActionFail));
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(unlockedAtClose);
    }
}

TEST_F(GenericPopupsTest, FailureTextKeysFollowTheType) {
    // Message comes before title here, unlike in the test above. Both are plain strings, so a
    // swapped pair compiles and shows up just as a failed comparison.
    struct Case {
        FailedActionType type;
        const char* message;
        const char* title;
        const char* button;
    };
    const std::vector<Case> cases = {
        {FailedActionType::Purchase, "FeedbackSubscriptionHintFailDescriptionLocaleKey",
         "FeedbackSubscriptionHintFailTitleLocaleKey", "FeedbackSubscriptionHintFailButtonLocaleKey"},
        {FailedActionType::CloudSyncError, "CloudSaveSyncErrorDescriptionLocaleKey", "CloudSaveSyncErrorTitleLocaleKey",
         "CloudSaveSyncErrorConfirmButtonLocaleKey"},
        {FailedActionType::CloudSyncCancel, "CloudSaveSyncCancelDescriptionLocaleKey",
         "CloudSaveSyncCancelTitleLocaleKey", "CloudSaveSyncCancelConfirmButtonLocaleKey"},
        {FailedActionType::AutomaticCloudSyncError, "CloudSaveSyncErrorDescriptionLocaleKey",
         "CloudSaveAutomaticSyncErrorTitleLocaleKey", "CloudSaveSyncErrorConfirmButtonLocaleKey"},
    };
    for (const auto& c : cases) {
        FailedActionSceneArguments args;
        args.failedActionType = c.type;
        EXPECT_EQ(args.Message(), c.message);
        EXPECT_EQ(args.Title(), c.title);
        EXPECT_EQ(args.ButtonText(), c.button);
    }
}

// The cancel half comes first, so that the check for no quit request is made before the quit
// button has been pressed. The second half reads the flag directly after the click, so the button
// must request the quit without waiting for a frame.
TEST_F(GenericPopupsTest, QuitConfirmationEndsTheGameOnlyFromItsQuitControl) {
    auto* popup = Open<ExitGameConfirmationPopup>(AssetBundleNames::PopupExitGameConfirmation,
                                                  SceneNames::PopupExitGameConfirmation);
    ASSERT_TRUE(RunUntilOpen(popup));
    Click(*popup, "CancelButton");
    ASSERT_TRUE(WaitClosed(SceneNames::PopupExitGameConfirmation));
    EXPECT_FALSE(runtime.IsQuitRequested());

    popup = Open<ExitGameConfirmationPopup>(AssetBundleNames::PopupExitGameConfirmation,
                                            SceneNames::PopupExitGameConfirmation);
    ASSERT_TRUE(RunUntilOpen(popup));
    Click(*popup, "ConfirmButton");
    EXPECT_TRUE(runtime.IsQuitRequested());
}

// Adding the component switches the object off at once, and the next frame destroys it. After that
// frame the raw pointer dangles; ref turns false when its object is gone, so it alone is asked.
TEST_F(GenericPopupsTest, AShowOnDebugObjectIsGoneFromTheFirstFrame) {
    auto* object = Engine::GameObject::Create("DebugOnly");
    object->AddComponent<ShowOnDebug>();
    Engine::Ref<Engine::GameObject> ref(object);
    EXPECT_FALSE(object->activeSelf());
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST(PopupScenesTest, TheRegistryNamesEachPopupSceneOnce) {
    // insert().second is false for a bundle and scene pair that is already in the set, so a
    // duplicate fails and prints its scene name.
    std::set<std::string> seen;
    for (const auto& entry : PopupScenes::Table())
        EXPECT_TRUE(seen.insert(entry.bundleName + "/" + entry.sceneName).second) << entry.sceneName;
    // The count has to be changed together with the table when a popup is added or removed.
    EXPECT_EQ(PopupScenes::Table().size(), 27u);
    const auto* fail = PopupScenes::Find("popup-action-fail", "PopupActionFail");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->behaviour, "FailedActionGraphics");
    // Both names have to match: this bundle exists, but not with this scene.
    EXPECT_EQ(PopupScenes::Find("popup-action-fail", "PopupPause"), nullptr);
}

}  // namespace
