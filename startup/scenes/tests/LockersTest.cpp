/*
 * Checks that the touch and back-key lockers count their holders, and that the loading indicator
 * takes both locks while it shows a loading and gives them back afterwards. Strings of '+' and '-'
 * drive the lockers through nested and unmatched calls. The indicator tests register both lockers
 * as services first and then step frames, because scene loads and unloads finish only as frames
 * run. The back-key switch is static, so the tests that read it turn it on first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/ui/KVBackKeyManager.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/scenes/LoadingIndicator.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/testsupport/StartupTestSupport.h"

namespace {

using Engine::SceneManager;
using Quintara::ServiceLocator::GameServices;
using namespace Quintara::SceneManagement;

class LockersTest : public ::testing::Test, public StartupTest::StartupFixture {};

TEST_F(LockersTest, BackKeyLockCountsNestedLocksAndNeverGoesBelowZero) {
    struct Case {
        const char* name;
        std::string ops;  // '+' push, '-' pop
        int locks;
        bool handling;
    };
    // In "-+-" the count stays 0, rises to 1 and returns to 0. If the unmatched pop went to -1,
    // the push in "-+" would only bring the count to 0 and leave the key on.
    const std::vector<Case> cases = {
        {"one push turns the key off", "+", 1, false},
        {"two pushes need two pops", "++-", 1, false},
        {"the last pop turns it on", "++--", 0, true},
        {"an unmatched pop is ignored", "-", 0, true},
        {"after an unmatched pop one push and one pop balance", "-+-", 0, true},
        {"an unmatched pop does not cancel a later push", "-+", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture quiet;
        // The switch outlives each locker, so every case has to start from the same state.
        KVKit::KVBackKeyManager::EnableHandleBackKey(true);
        BackKeyLocker locker;
        for (char op : c.ops) op == '+' ? locker.PushLock() : locker.PopLock();
        EXPECT_EQ(locker.Locks(), c.locks);
        EXPECT_EQ(KVKit::KVBackKeyManager::IsHandlingBackKey(), c.handling);
        // Dispose turns the key back on even while locks are held, as after "+", where one is
        // left.
        locker.Dispose();
        EXPECT_TRUE(KVKit::KVBackKeyManager::IsHandlingBackKey());
    }
}

TEST_F(LockersTest, TouchLockCountsItsHoldersAndIgnoresAnUnmatchedRelease) {
    struct Case {
        const char* name;
        std::string ops;  // '+' lock, '-' release
        int locks;
        int warnings;
    };
    // In "+--+" the count goes 1, 0, stays 0 with one warning, then 1, so the last lock stands in
    // full.
    const std::vector<Case> cases = {
        {"one lock locks", "+", 1, 0},
        {"two holders need two releases", "++-", 1, 0},
        {"the last release unlocks", "++--", 0, 0},
        {"an unmatched release is ignored", "-", 0, 1},
        {"an unmatched release does not cancel a later lock", "-+", 1, 1},
        {"a holder released twice takes nothing from the next", "+--+", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the warnings of one case out of the next one's count.
        Engine::Testing::LogCapture log;
        TouchLocker locker;
        for (char op : c.ops) op == '+' ? locker.LockTouch() : locker.ReleaseTouch();
        EXPECT_EQ(locker.Locks(), c.locks);
        // IsLocked also reads the canvas's active state, so this shows that the canvas follows the
        // count.
        EXPECT_EQ(locker.IsLocked(), c.locks > 0);
        EXPECT_EQ(log.Count("ReleaseTouch without a matching LockTouch"), c.warnings);
        locker.Dispose();
    }
}

TEST_F(LockersTest, TouchLockCanvasIsKeptAcrossLoads) {
    TouchLocker locker;
    ASSERT_NE(locker.Canvas(), nullptr);
    EXPECT_FALSE(locker.IsLocked());
    // Two locks are taken so that the first release after the load must still leave the touch
    // locked.
    locker.LockTouch();
    locker.LockTouch();
    // A single load replaces every scene but keeps the lock canvas.
    SceneManager::LoadSceneAsync("map-classic", "MapClassic");
    Frames();
    ASSERT_NE(locker.Canvas(), nullptr);
    EXPECT_TRUE(locker.IsLocked());
    locker.ReleaseTouch();
    EXPECT_TRUE(locker.IsLocked());
    locker.ReleaseTouch();
    EXPECT_FALSE(locker.IsLocked());
    EXPECT_FALSE(locker.Canvas()->activeSelf());

    // Dispose empties the canvas reference and resets the count. The LockTouch at the end then
    // only raises the count, with no canvas to switch on.
    locker.Dispose();
    Frames(1);
    EXPECT_EQ(locker.Canvas(), nullptr);
    locker.LockTouch();  // nothing left to lock; must not crash
}

// The loading indicator with the two locks registered, as the game starts it.
class LoadingIndicatorTest : public LockersTest {
protected:
    // The indicator member is constructed before this runs, so it cannot find these two lockers in
    // its constructor, only later when it is used.
    void SetUp() override {
        KVKit::KVBackKeyManager::EnableHandleBackKey(true);
        GameServices::RegisterService<ITouchLocker>(touch);
        GameServices::RegisterService<IBackKeyLocker>(backKey);
    }
    std::shared_ptr<TouchLocker> touch = std::make_shared<TouchLocker>();
    std::shared_ptr<BackKeyLocker> backKey = std::make_shared<BackKeyLocker>();
    LoadingIndicator indicator;
};

// The second request completes at once and takes no back-key lock of its own, while the first
// stays pending until its scene has loaded. The count is therefore 1, and a single Hide brings it
// to 0.
TEST_F(LoadingIndicatorTest, OverlayTwiceShowsOnceAndOneHideReleasesEverything) {
    Engine::Testing::LogCapture log;
    auto first = indicator.InSceneActionLoading();
    auto second = indicator.InSceneActionLoading();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count("Loading is already active"), 1);
    EXPECT_FALSE(first.IsCompleted());
    Frames();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(SceneManager::IsSceneLoaded("LoadingInSceneAction"));
    EXPECT_TRUE(touch->IsLocked());
    EXPECT_EQ(backKey->Locks(), 1);

    indicator.Hide();
    Frames();
    EXPECT_FALSE(SceneManager::IsSceneLoaded("LoadingInSceneAction"));
    EXPECT_FALSE(indicator.IsLoadingActive());
    EXPECT_FALSE(touch->IsLocked());
    EXPECT_EQ(backKey->Locks(), 0);
    EXPECT_TRUE(KVKit::KVBackKeyManager::IsHandlingBackKey());

    // Hiding again only logs; in particular it pops no back-key lock someone else holds.
    backKey->PushLock();
    indicator.Hide();
    EXPECT_EQ(log.Count("Loading is not active"), 1);
    EXPECT_EQ(backKey->Locks(), 1);
}

// The transition replaces the overlay without a Hide in between. The back-key count must stay 1
// during the change; a second push would leave one lock behind after the single Hide.
TEST_F(LoadingIndicatorTest, TransitionOverAnOverlayTakesOverWithTheSameLocks) {
    Engine::Testing::LogCapture log;
    auto overlay = indicator.InSceneActionLoading();
    Frames();
    auto transition = indicator.SceneTransitionLoading();
    EXPECT_EQ(log.Count("Loading is already active"), 1);
    Frames();
    EXPECT_TRUE(transition.IsCompletedSuccessfully());
    EXPECT_EQ(indicator.ActiveLoadingSceneName(), "LoadingSceneTransition");
    EXPECT_FALSE(SceneManager::IsSceneLoaded("LoadingInSceneAction"));
    EXPECT_EQ(backKey->Locks(), 1);

    indicator.Hide();
    Frames();
    EXPECT_FALSE(SceneManager::IsSceneLoaded("LoadingSceneTransition"));
    EXPECT_EQ(backKey->Locks(), 0);
    EXPECT_TRUE(KVKit::KVBackKeyManager::IsHandlingBackKey());
    EXPECT_FALSE(touch->IsLocked());
}

TEST_F(LoadingIndicatorTest, LoadingSceneThatCannotLoadGivesTheLocksBack) {
    // A bundle layer that finds no loading scene.
    struct NoScenes : ISceneBundleSource {
        std::shared_ptr<Engine::AsyncOperation> LoadScene(const std::string&, const std::string&,
                                                          Engine::LoadSceneMode) override {
            // A null operation means that the scene cannot be loaded.
            return nullptr;
        }
        std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string&, const std::string&) override {
            return nullptr;
        }
    };
    LoadingIndicator failing(std::make_shared<NoScenes>());
    auto overlay = failing.InSceneActionLoading();
    // No frame runs before these checks: the failure is known and both locks are returned by the
    // time the call comes back.
    EXPECT_TRUE(overlay.IsFaulted());
    EXPECT_FALSE(failing.IsLoadingActive());
    EXPECT_FALSE(touch->IsLocked());
    EXPECT_EQ(backKey->Locks(), 0);
    EXPECT_TRUE(KVKit::KVBackKeyManager::IsHandlingBackKey());
}

// The lockers are shared services that outlive the indicator's loading, so disposing it without a
// Hide must still return both locks.
TEST_F(LoadingIndicatorTest, DisposeHidesAShownLoading) {
    auto overlay = indicator.InSceneActionLoading();
    Frames();
    indicator.Dispose();
    Frames();
    EXPECT_FALSE(SceneManager::IsSceneLoaded("LoadingInSceneAction"));
    EXPECT_EQ(backKey->Locks(), 0);
    EXPECT_FALSE(touch->IsLocked());
}

}  // namespace
