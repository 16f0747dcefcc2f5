/*
 * Checks which action a back-key press runs as entries are registered, removed, popped or lose
 * their owner. A press goes through the UI input and one runtime step, and each action appends its
 * name to one list, so the order of calls can be read from that list. The cases where no action
 * runs are told apart by counting warnings in the captured console.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/testsupport/LogFixture.h"
#include "framework/ui/KVBackKeyManager.h"

namespace {

using KVKit::KVBackKeyManager;

// The UI system holds on to the renderer given at construction, so the renderer is declared before
// it and destroyed after it. Attaching waits for the constructor body, when all members exist.
class BackKeyManagerTest : public LogFixture {
protected:
    BackKeyManagerTest() { ui.Attach(runtime); }

    // Injects one key and runs one frame of 1/60 s; the effects are visible when this returns.
    void Press() {
        ui.Input().InjectBackKey();
        runtime.Step(1.0 / 60.0);
    }
    // The action keeps its own copy of the name but points to the fixture, so it must not run
    // after the test has ended.
    std::function<void()> Note(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }
    int Warnings(const std::string& text) const { return console.Count(Engine::LogType::Warning, text); }

    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    std::vector<std::string> ran;
};

// The entries lie map, settings, confirm from bottom to top. Taking settings out of the middle
// leaves confirm on top for the third press; removing confirm then uncovers map for the last two.
// Removal therefore goes by the returned id, not by position.
TEST_F(BackKeyManagerTest, NestedScreensClosingOutOfOrderLeaveTheRightActions) {
    const auto map = KVBackKeyManager::RegisterRecurringBackKeyEvent(Note("map"));
    const auto settings = KVBackKeyManager::RegisterRecurringBackKeyEvent(Note("settings"));
    const auto confirm = KVBackKeyManager::RegisterRecurringBackKeyEvent(Note("confirm"));

    Press();
    Press();  // recurring: still there
    EXPECT_EQ(ran, (std::vector<std::string>{"confirm", "confirm"}));

    KVBackKeyManager::DeRegisterBackKeyEvent(settings);  // the lower popup closes first
    Press();
    KVBackKeyManager::DeRegisterBackKeyEvent(confirm);
    Press();
    KVBackKeyManager::DeRegisterBackKeyEvent(settings);  // gone already: nothing changes
    Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"confirm", "confirm", "confirm", "map", "map"}));
    EXPECT_EQ(KVBackKeyManager::Instance().Count(), 1);
    KVBackKeyManager::DeRegisterBackKeyEvent(map);
    EXPECT_EQ(KVBackKeyManager::Instance().Count(), 0);
}

// The second argument ties the entry to the popup. The first press comes while the object is only
// marked for destruction and the second after it is gone, and both must skip its entry and reach
// map.
TEST_F(BackKeyManagerTest, ADestroyedScreensActionIsNeverCalled) {
    KVBackKeyManager::RegisterRecurringBackKeyEvent(Note("map"));
    auto* popup = Engine::GameObject::Create("Popup");
    KVBackKeyManager::RegisterRecurringBackKeyEvent(Note("popup"), popup);

    Engine::Destroy(popup);  // closed without deregistering; still exists until the frame ends
    Press();
    Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"map", "map"}));
}

TEST_F(BackKeyManagerTest, ASelfPoppingEntryRunsOnceThenTheOneBelow) {
    KVBackKeyManager::RegisterRecurringBackKeyEvent(Note("screen"));
    // With true the entry is removed by its own run, so the second press finds the screen's
    // action.
    KVBackKeyManager::RegisterBackKeyEvent(Note("bubble"), true);
    Press();
    Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"bubble", "screen"}));
}

TEST_F(BackKeyManagerTest, HandlingSwitchedOffDoesNothingAndKeepsTheStack) {
    KVBackKeyManager::RegisterRecurringBackKeyEvent(Note("screen"));
    KVBackKeyManager::EnableHandleBackKey(false);
    // The number of log lines is compared as well, because a press while handling is off must not
    // even warn.
    const auto before = console.Lines().size();
    Press();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(console.Lines().size(), before);
    KVBackKeyManager::EnableHandleBackKey(true);
    Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"screen"}));
}

TEST_F(BackKeyManagerTest, EmptyEntriesAndAnEmptyStackFallThroughToTheDefault) {
    // An entry without an action still counts as registered, so the press skips the empty-stack
    // warning and goes straight to the default action, which is not set yet.
    KVBackKeyManager::RegisterRecurringBackKeyEvent(nullptr);
    Press();
    EXPECT_EQ(Warnings("KVBackKeyManager: no defaultBackKeyAction registered"), 1);
    EXPECT_EQ(Warnings("KVBackKeyManager: No registered actions"), 0);

    KVBackKeyManager::SetDefaultAction(Note("default"), true);
    Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"default"}));
    // A default that is switched off is treated like a missing one: the action does not run again
    // and the warning count goes from 1 to 2.
    KVBackKeyManager::EnableDefaultAction(false);
    Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"default"}));
    EXPECT_EQ(Warnings("KVBackKeyManager: no defaultBackKeyAction registered"), 2);
}

TEST_F(BackKeyManagerTest, AnEmptyStackWarnsOnPressAndOnDeregistration) {
    KVBackKeyManager::EnableHandleBackKey(true);  // the manager exists from its first use
    Press();
    EXPECT_EQ(Warnings("KVBackKeyManager: No registered actions"), 1);
    EXPECT_EQ(Warnings("KVBackKeyManager: no defaultBackKeyAction registered"), 1);
    // With nothing registered any id brings the empty-stack warning, which raises its count from 1
    // to 2.
    KVBackKeyManager::DeRegisterBackKeyEvent(42);
    EXPECT_EQ(Warnings("KVBackKeyManager: No registered actions"), 2);
}

// One frame is enough for the extra component to be gone. Init is a different case: calling it
// while an instance exists throws.
TEST_F(BackKeyManagerTest, ASecondCopyRemovesItselfAndTheFirstStaysTheInstance) {
    auto& first = KVBackKeyManager::Instance();
    auto* copyObject = Engine::GameObject::Create("copy");
    copyObject->AddComponent<KVBackKeyManager>();
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(&KVBackKeyManager::Instance(), &first);
    EXPECT_EQ(Engine::FindObjectsOfType<KVBackKeyManager>().size(), 1u);
    EXPECT_THROW(KVKit::KVSingleton<KVBackKeyManager>::Init(), KVKit::InvalidOperationException);
}

}  // namespace
