/*
 * Follows the base popup through opening and closing and checks what it takes and returns on the
 * way. While its animation runs a popup holds a touch lock and a back-key lock; once open it has
 * one action with the back-key manager, and closing takes that action away before the callbacks in
 * OnPopupClosed run. The tests vary the route: stacked popups, early or repeated closes, a close
 * that keeps the scene, no animator, no audio, and a screen change in mid-opening. They read the
 * result mainly from the fixture's Unlocked and BackKeyActions and from the loaded scenes.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "screens/tests/PopupTestFixture.h"

namespace {

using Quintara::Popups::PopupBaseGraphics;

class PopupBaseGraphicsTest : public PopupTesting::PopupFixture {};

TEST_F(PopupBaseGraphicsTest, OpensWithLocksThenTheBackKeyClosesIt) {
    auto* popup = Open("popup-a", "PopupA");
    ASSERT_NE(popup, nullptr);
    // Open returns as soon as the popup can be found, so the opening animation is still running
    // here and its locks are held.
    EXPECT_TRUE(touch->IsLocked());
    EXPECT_EQ(backKey->Locks(), 1);
    EXPECT_TRUE(module->IsSoundPlaying("snd_popup_in"));
    EXPECT_EQ(BackKeyActions(), 0);

    PressBack();  // during the open animation the key does nothing
    EXPECT_FALSE(popup->IsClosing());
    ASSERT_TRUE(RunUntilOpen(popup));
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(BackKeyActions(), 1);
    loader->LoadScene("popup-a", "PopupA", Engine::LoadSceneMode::Additive);  // already open: ignored
    Frames(3);
    EXPECT_EQ(Engine::FindObjectsOfType<PopupBaseGraphics>().size(), 1u);
    EXPECT_EQ(BackKeyActions(), 1);

    int closed = 0;
    popup->OnPopupClosed.push_back([&] {
        ++closed;
        EXPECT_TRUE(Unlocked());  // callbacks run after the locks are given back
        EXPECT_EQ(BackKeyActions(), 0);
    });
    PressBack();
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_TRUE(touch->IsLocked());
    EXPECT_TRUE(module->IsSoundPlaying("snd_popup_out"));
    ASSERT_TRUE(runtime.RunUntil([&] { return closed > 0; }, 60, PopupTesting::kFrame));
    // The extra frames let the unload finish and would bring out a second run of the callback.
    Frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupA"));
    EXPECT_EQ(loader->SceneStack(), (std::vector<std::string>{"MapClassic"}));
    EXPECT_TRUE(Unlocked());
}

// Both cases close the same pair of popups in opposite orders: two back keys record B then A,
// while closing the lower one by code records A then B. The action count goes from 2 to 0 either
// way.
TEST_F(PopupBaseGraphicsTest, StackedPopupsCloseTopFirstAndEachRemovesOnlyItsOwnAction) {
    struct Case {
        const char* name;
        bool closeLowerFirst;  // the lower popup is closed by code while the upper one is open
    };
    for (const auto& c : std::vector<Case>{{"back key twice", false}, {"lower closed by code", true}}) {
        SCOPED_TRACE(c.name);
        auto* lower = Open("popup-a", "PopupA");
        ASSERT_TRUE(RunUntilOpen(lower));
        auto* upper = Open("popup-b", "PopupB");
        ASSERT_TRUE(RunUntilOpen(upper));
        EXPECT_EQ(BackKeyActions(), 2);
        std::vector<std::string> order;
        lower->OnPopupClosed.push_back([&] { order.push_back("A"); });
        upper->OnPopupClosed.push_back([&] { order.push_back("B"); });

        if (c.closeLowerFirst) {
            // The lower popup's action is not the newest here. If closing took away the newest one
            // instead of its own, the key press below would not reach the upper popup.
            lower->ClosePopup();
            ASSERT_TRUE(runtime.RunUntil([&] { return order.size() == 1; }, 60, PopupTesting::kFrame));
            Frames(2);
            EXPECT_EQ(BackKeyActions(), 1);
            EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("PopupB"));
            PressBack();  // still reaches the upper popup
        } else {
            PressBack();
            ASSERT_TRUE(runtime.RunUntil([&] { return order.size() == 1; }, 60, PopupTesting::kFrame));
            Frames(2);
            EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("PopupA"));
            PressBack();
        }
        ASSERT_TRUE(runtime.RunUntil([&] { return order.size() == 2; }, 60, PopupTesting::kFrame));
        Frames(2);
        EXPECT_EQ(order,
                  c.closeLowerFirst ? (std::vector<std::string>{"A", "B"}) : (std::vector<std::string>{"B", "A"}));
        EXPECT_EQ(BackKeyActions(), 0);
        EXPECT_TRUE(Unlocked());
        EXPECT_EQ(loader->SceneStack(), (std::vector<std::string>{"MapClassic"}));
    }
}

TEST_F(PopupBaseGraphicsTest, ClosingWithoutUnloadKeepsTheSceneForAnotherOpening) {
    auto* popup = Open("popup-a", "PopupA");
    ASSERT_TRUE(RunUntilOpen(popup));
    int closed = 0;
    // Callbacks are used up by the close that runs them. The first close makes closed 1 and queues
    // a second callback, and the next close adds 10 to give 11. If the first callback stayed in
    // the list the total would be 12; if the queued one ran in the same close, the check for 1
    // would fail.
    popup->OnPopupClosed.push_back([&] {
        ++closed;
        popup->OnPopupClosed.push_back([&] { closed += 10; });  // waits for the next close
    });
    popup->ClosePopup(false);
    ASSERT_TRUE(runtime.RunUntil([&] { return !popup->IsClosing(); }, 60, PopupTesting::kFrame));
    Frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("PopupA"));
    EXPECT_EQ(popup->fadeAnimator->GetCurrentAnimatorStateInfo(0).name, "Closed");
    EXPECT_EQ(BackKeyActions(), 0);

    popup->OpenPopup();
    EXPECT_TRUE(touch->IsLocked());
    ASSERT_TRUE(RunUntilOpen(popup));
    EXPECT_EQ(BackKeyActions(), 1);
    // This close unloads the scene although the one before kept it: the choice made with
    // ClosePopup(false) does not carry over.
    PressBack();
    ASSERT_TRUE(runtime.RunUntil([&] { return closed == 11; }, 60, PopupTesting::kFrame));
    Frames(2);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupA"));
    EXPECT_TRUE(Unlocked());
}

TEST_F(PopupBaseGraphicsTest, RepeatedOrEarlyClosesStillBalanceTheLocksAndUnloadOnce) {
    struct Case {
        const char* name;
        int framesBeforeClose;  // 0: during the open animation
        int closeCalls;
    };
    // With 0 frames the close arrives during the opening animation, before the popup has a
    // back-key action; 30 frames give it time to open fully.
    for (const auto& c : std::vector<Case>{
             {"close during opening", 0, 1}, {"close twice", 30, 2}, {"close twice while opening", 0, 2}}) {
        SCOPED_TRACE(c.name);
        auto* below = Open("popup-b", "PopupB");
        ASSERT_TRUE(RunUntilOpen(below));
        auto* popup = Open("popup-a", "PopupA");
        Frames(c.framesBeforeClose);
        int closed = 0;
        popup->OnPopupClosed.push_back([&] { ++closed; });
        for (int i = 0; i < c.closeCalls; ++i) popup->ClosePopup();
        // A fixed run of frames instead of a wait for the callback, so that a second callback or a
        // second unload has time to show.
        Frames(60);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupA"));
        EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("PopupB")) << "the popup below is left alone";
        EXPECT_EQ(BackKeyActions(), 1);
        EXPECT_TRUE(Unlocked());
        below->ClosePopup();
        Frames(60);
        EXPECT_EQ(BackKeyActions(), 0);
    }
}

TEST_F(PopupBaseGraphicsTest, APopupWithoutAnimatorOpensAndClosesAtOnce) {
    // Built by hand without BuildFrame, so the popup has no animator. The scene name must be set
    // because Find looks the popup up by it.
    Engine::SceneManager::RegisterScene("popup-plain", "PopupPlain", [](Engine::Scene&) {
        auto* popup = Engine::GameObject::Create("PopupPlain")->AddComponent<PopupBaseGraphics>();
        popup->assetBundleName = "popup-plain";
        popup->sceneName = "PopupPlain";
    });
    auto* popup = Open("popup-plain", "PopupPlain");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(Unlocked());
    bool closed = false;
    popup->OnPopupClosed.push_back([&] { closed = true; });
    popup->ClosePopup();
    EXPECT_TRUE(closed);  // no animation to wait for
    EXPECT_TRUE(Unlocked());
    Frames(2);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupPlain"));
}

TEST_F(PopupBaseGraphicsTest, APopupReplacedWithItsScreenGivesBackItsLocks) {
    auto* popup = Open("popup-a", "PopupA");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(touch->IsLocked());
    // Loading in Single mode replaces the open screens while the popup is still opening, so the
    // locks have to come back without a call to ClosePopup. The popup pointer must not be used
    // after the frames below.
    Engine::SceneManager::RegisterScene("nonogram", "Nonogram",
                                        [](Engine::Scene&) { Engine::GameObject::Create("Level"); });
    loader->LoadScene("nonogram", "Nonogram", Engine::LoadSceneMode::Single);
    Frames(3);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupA"));
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(BackKeyActions(), 0);
}

TEST_F(PopupBaseGraphicsTest, OpensSilentlyWithoutTheAudioService) {
    // Registering null takes away the service that SetUp put in place, while the fixture still
    // holds module and can ask it about sounds.
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Audio::IAudioGameService>(nullptr);
    auto* popup = Open("popup-a", "PopupA");
    ASSERT_TRUE(RunUntilOpen(popup));
    EXPECT_FALSE(module->IsSoundPlaying("snd_popup_in"));
    popup->ClosePopup();
    Frames(60);
    EXPECT_TRUE(Unlocked());
}

}  // namespace
