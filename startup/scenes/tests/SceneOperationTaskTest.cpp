#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "framework/async/Task.h"
#include "startup/scenes/LoadingIndicator.h"
#include "startup/scenes/SceneOperationTask.h"
#include "startup/testsupport/StartupTestSupport.h"

namespace {

using KVKit::Task;
using Quintara::SceneManagement::AwaitSceneOperation;

// Waits for `wait` and then counts itself done; `alive` lives as long as this coroutine does.
Task<void> Waiter(std::function<Task<void>()> wait, std::shared_ptr<int> alive) {
    co_await wait();
    ++*alive;
}

// A scene load awaited as a task completes with the load.
TEST(SceneOperationTaskTest, CompletesOnceTheSceneHasLoaded) {
    StartupTest::StartupFixture fixture;
    auto done = std::make_shared<int>(0);
    auto task = Waiter(
        [] { return AwaitSceneOperation(Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic")); }, done);
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(fixture.runtime.RunUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(*done, 1);
    EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("MapClassic"));
}

// When the frame loop ends while a load is still under way, the coroutines waiting for it go
// with the dropped load instead of keeping one another alive.
TEST(SceneOperationTaskTest, EndingTheFrameLoopMidLoadFreesTheWaitingCoroutines) {
    struct Case {
        const char* name;
        int frames;  // run before the loop ends
        std::function<Task<void>()> wait;
    };
    const std::vector<Case> cases{
        {"a scene load ended before its first frame", 0,
         [] { return AwaitSceneOperation(Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic")); }},
        {"a scene load held back from activating", 3,
         [] {
             auto operation = Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
             operation->allowSceneActivation = false;
             return AwaitSceneOperation(std::move(operation));
         }},
        {"the loading transition", 0,
         [indicator = std::make_shared<Quintara::SceneManagement::LoadingIndicator>()] {
             return indicator->SceneTransitionLoading();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<int> watch;
        {
            std::optional<StartupTest::StartupFixture> fixture(std::in_place);
            auto alive = std::make_shared<int>(0);
            watch = alive;
            Waiter(c.wait, std::move(alive));
            fixture->Frames(c.frames);
            EXPECT_FALSE(watch.expired()) << "the load ended too early to test anything";
            fixture.reset();
        }
        EXPECT_TRUE(watch.expired());
    }
}

}  // namespace
