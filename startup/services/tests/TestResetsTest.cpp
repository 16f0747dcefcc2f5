#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/testsupport/TestResets.h"
#include "framework/log/LogConfig.h"
#include "startup/services/GameServices.h"

// The test main's listener puts back the process-wide state of every layer the program links
// after each test. The first two tests run in this order when the program runs them together
// (the startup_tests_resets entry of CTest does): the first leaves a service, a log setting and
// the time scale behind, the second finds them as a fresh program would.
namespace {

using Quintara::ServiceLocator::GameServices;

struct LeftBehind {};

void LeaveStateBehind() {
    GameServices::RegisterService<LeftBehind>(std::make_shared<LeftBehind>());
    KVKit::LogConfig::LogCapacity = 7;
    Engine::Time::timeScale = 0.5f;
}

void ExpectFresh() {
    EXPECT_EQ(GameServices::GetService<LeftBehind>(), nullptr);
    EXPECT_EQ(KVKit::LogConfig::LogCapacity, 1000);
    EXPECT_EQ(Engine::Time::timeScale, 1.0f);
}

TEST(TestResetsTest, AFirstTestLeavesStateOfThreeLayersBehind) {
    LeaveStateBehind();
    ASSERT_NE(GameServices::GetService<LeftBehind>(), nullptr);
}

TEST(TestResetsTest, TheNextTestFindsItPutBack) { ExpectFresh(); }

TEST(TestResetsTest, TheListenerPutsItBackWhenATestEnds) {
    LeaveStateBehind();
    Engine::Testing::TestResets::Listener()->OnTestEnd(*testing::UnitTest::GetInstance()->current_test_info());
    ExpectFresh();
}

}  // namespace
