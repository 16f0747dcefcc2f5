/*
 * Exercises the dependency check of HostedBackendApp, whose state is static and so shared by both
 * tests. By default a check answers inside the call with the currently chosen status; while checks
 * are held, the answers queue up until a release delivers them in the order they were asked for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/HostedBackendApp.h"

namespace Platform {
namespace {

// The check's state is put back after every test by the platform's reset hook.
class HostedBackendAppTest : public testing::Test {};

TEST_F(HostedBackendAppTest, CheckAnswersAtOnceWithTheChosenStatus) {
    std::vector<DependencyStatus> answers;
    HostedBackendApp::CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
    HostedBackendApp::SetDependencyCheckResult(DependencyStatus::UnavailableMissing);
    // The status set in between applies only to later checks: the first answer stays Available,
    // the second is UnavailableMissing.
    HostedBackendApp::CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
    EXPECT_EQ(answers, (std::vector{DependencyStatus::Available, DependencyStatus::UnavailableMissing}));
    EXPECT_EQ(HostedBackendApp::DependencyChecksStarted(), 2);
    EXPECT_EQ(DependencyStatusName(answers[1]), "UnavailableMissing");
}

TEST_F(HostedBackendAppTest, HeldChecksWaitAndReleaseInOrder) {
    HostedBackendApp::HoldDependencyChecks(true);
    std::vector<int> order;
    HostedBackendApp::CheckAndFixDependencies([&](DependencyStatus) { order.push_back(1); });
    HostedBackendApp::CheckAndFixDependencies([&](DependencyStatus) {
        order.push_back(2);
        // A check started from an answer waits for the next release.
        HostedBackendApp::CheckAndFixDependencies([&](DependencyStatus) { order.push_back(3); });
    });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(HostedBackendApp::PendingDependencyChecks(), 2);
    // The return value is the number of answers delivered. The check that the second answer starts
    // is not among them, so this release gives 2 and the next one gives 1.
    EXPECT_EQ(HostedBackendApp::ReleaseDependencyChecks(), 2);
    EXPECT_EQ(order, (std::vector{1, 2}));
    EXPECT_EQ(HostedBackendApp::ReleaseDependencyChecks(), 1);
    EXPECT_EQ(order, (std::vector{1, 2, 3}));
}

}  // namespace
}  // namespace Platform
