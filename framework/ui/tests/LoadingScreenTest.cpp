/*
 * Checks how long a loading screen stays up and that back-key handling is off meanwhile and on
 * again afterwards. A stand-alone screen prefab counts its Show and Hide calls, while frames of a
 * fixed length move the manager's waits forward. Two small registered scenes serve as load
 * targets. The tests cover single, overlapping, taken-over, forced, abandoned and failed waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/ui/KVBackKeyManager.h"
#include "framework/ui/KVLoadingScreenManager.h"

namespace {

using KVKit::KVBackKeyManager;
using KVKit::KVLoadingScreenManager;

// The counters are static because the manager creates the screen from its prefab and the object is
// destroyed on hiding, so a test has no lasting instance to ask. SetUp must reset them for every
// test.
class Splash : public KVKit::LoadingScreenBase {
public:
    static inline int shows = 0;
    static inline int hides = 0;
    void Show() override { ++shows; }
    void Hide() override {
        ++hides;
        // Without the base call the screen would be counted as hidden but its object would stay
        // alive.
        LoadingScreenBase::Hide();
    }
};

class LoadingScreenTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Splash::shows = Splash::hides = 0;
        Engine::Prefabs::Register("Splash", [](Engine::GameObject& root) { root.AddComponent<Splash>(); });
        for (const char* name : {"Next", "Other"})
            Engine::SceneManager::RegisterScene("loading-test", name, [name](Engine::Scene&) {
                Engine::GameObject::Create(std::string(name) + "Root");
            });
        // Starting in Other makes Next a scene that is not loaded yet, which the first load needs.
        Engine::SceneManager::LoadSceneAsync("loading-test", "Other");
        Frame();
    }
    static bool Loaded(const char* scene) { return Engine::SceneManager::IsSceneLoaded(scene); }
    static int ScreensAlive() { return static_cast<int>(Engine::FindObjectsOfType<Splash>(true).size()); }
};

// At scale 1 a wait of 2 s takes 8 frames of 0.25 s and the scene activates in the 9th. At scale
// 0.5 a frame adds only 0.125 s, so 16 frames pass and the 17th activates it. Without a wait the
// first frame does.
TEST_F(LoadingScreenTest, TheNewSceneActivatesOnlyAfterTheMinimumScaledTime) {
    struct Case {
        float timeScale;
        float minWait;
        int activeAfterFrame;  // frames of 0.25 s
    };
    for (const Case& c : {Case{1.0f, 2.0f, 9}, Case{0.5f, 2.0f, 17}, Case{1.0f, 0.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", " << c.minWait << " s");
        Engine::Time::timeScale = c.timeScale;
        // The case before has left its target loaded, so the targets alternate.
        const char* target = Loaded("Next") ? "Other" : "Next";
        Splash::shows = Splash::hides = 0;
        ASSERT_NE(KVLoadingScreenManager::LoadScene("loading-test", target, "Splash", c.minWait), nullptr);
        EXPECT_EQ(Splash::shows, 1);
        Frames(c.activeAfterFrame - 1, 0.25);
        EXPECT_FALSE(Loaded(target));
        EXPECT_EQ(Splash::hides, 0);
        EXPECT_FALSE(KVBackKeyManager::IsHandlingBackKey());
        Frame(0.25);
        EXPECT_TRUE(Loaded(target));
        EXPECT_EQ(Splash::hides, 1);
        EXPECT_TRUE(KVBackKeyManager::IsHandlingBackKey());
        // Hide has only requested the destruction; the object is looked for one frame later.
        Frame(0.25);
        EXPECT_EQ(ScreensAlive(), 0);
    }
}

// A wait time of 0 keeps the screen up with no end of its own. The load names no prefab and reuses
// the screen already shown, so Show is counted once, and the end of the load also ends the wait.
TEST_F(LoadingScreenTest, ALoadTakesOverAWaitScreenAndHidesItWhenTheSceneIsActive) {
    KVLoadingScreenManager::WaitScreen(0.0f, "Splash");
    Frames(3, 0.25);
    KVLoadingScreenManager::LoadScene("loading-test", "Next", "", 0.0f);
    EXPECT_EQ(Splash::shows, 1);
    Frames(2, 0.25);
    EXPECT_TRUE(Loaded("Next"));
    EXPECT_EQ(Splash::hides, 1);
    EXPECT_EQ(ScreensAlive(), 0);
    EXPECT_TRUE(KVBackKeyManager::IsHandlingBackKey());
}

// The waits of 1 s and 2 s take 4 and 8 frames. After 6 frames the first scene is active but the
// second load still needs the screen; after 10 both are done and the shared screen is hidden once.
TEST_F(LoadingScreenTest, OverlappingLoadsHideTheScreenOnlyAfterTheLastOne) {
    KVLoadingScreenManager::LoadScene("loading-test", "Next", "Splash", 1.0f);
    KVLoadingScreenManager::LoadScene("loading-test", "Other", "Splash", 2.0f);
    EXPECT_EQ(Splash::shows, 1);
    Frames(6, 0.25);
    EXPECT_TRUE(Loaded("Next"));
    EXPECT_EQ(Splash::hides, 0);
    Frames(4, 0.25);
    EXPECT_TRUE(Loaded("Other"));
    EXPECT_EQ(Splash::hides, 1);
}

TEST_F(LoadingScreenTest, AWaitForForceFinishEndsWhenForced) {
    KVLoadingScreenManager::WaitScreen(0.0f, "Splash");
    // These 2.5 s show that time alone does not end the wait this early.
    Frames(10, 0.25);
    EXPECT_EQ(Splash::hides, 0);
    KVLoadingScreenManager::ForceFinish(true);
    Frame(0.25);
    EXPECT_EQ(Splash::hides, 1);
}

TEST_F(LoadingScreenTest, AWaitNobodyFinishesGivesUpWithAWarning) {
    KVLoadingScreenManager::WaitScreen(0.0f, "Splash");
    // The frames are 1 s long, so the count stops one second short of the limit and the two frames
    // that follow cross it.
    Frames(static_cast<int>(KVLoadingScreenManager::ForceFinishWaitLimit) - 1, 1.0);
    EXPECT_EQ(Splash::hides, 0);
    Frames(2, 1.0);
    EXPECT_EQ(Splash::hides, 1);
    EXPECT_TRUE(KVBackKeyManager::IsHandlingBackKey());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "no ForceFinish within"));
}

// An empty name is refused before a screen is shown. An unknown scene is only noticed during the
// load, so its screen has to be hidden and the back key switched on again.
TEST_F(LoadingScreenTest, RefusedAndFailedLoadsLeaveNothingBehind) {
    EXPECT_EQ(KVLoadingScreenManager::LoadScene("loading-test", "", "Splash", 0.0f), nullptr);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "KVLoadingScreenManager: null/empty scene name cannot be loaded!"));
    EXPECT_EQ(Splash::shows, 0);

    KVLoadingScreenManager::LoadScene("loading-test", "Missing", "Splash", 0.0f);
    Frame(0.25);
    EXPECT_EQ(Splash::hides, 1);
    EXPECT_TRUE(KVBackKeyManager::IsHandlingBackKey());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "could not load scene: Missing"));
}

}  // namespace
