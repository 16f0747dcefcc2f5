/*
 * Checks three platform helpers: approximate comparison of numbers, the Android accessors on a
 * host that is not Android, and the Firebase dependency check. The Firebase tests steer a hosted
 * backend that can set the result of a check or hold it back, then compare the status, the log and
 * the number of checks started. KVFirebase is used through static calls, so each of these tests
 * counts on starting from an unresolved state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/app/AndroidUtils.h"
#include "framework/app/KVFirebase.h"
#include "framework/testsupport/LogFixture.h"
#include "framework/util/MathExtensions.h"
#include "platform/HostedBackendApp.h"

namespace KVKit {
namespace {

TEST(MathExtensionsTest, ApproximatelyInDoubleAndSinglePrecision) {
    struct Case {
        double a, b;
        bool expected;
    };
    // The tolerance scales with the operands: around 1.0 a difference of 5e-7 passes and 2e-6 does
    // not, while around 1e6 a difference of 0.5 is within about 1.0. Near zero almost nothing is
    // left of it, so 1e-30 already differs from 0.
    const std::vector<Case> cases = {
        {1.0, 1.0000005, true},                       // relative tolerance 1e-6
        {1.0, 1.000002, false}, {0.0, 1e-30, false},  // the absolute floor is tiny
        {0.0, 0.0, true},       {-1e6, -1e6 - 0.5, true}, {5.0, -5.0, false},
    };
    for (const Case& c : cases) {
        // std::to_string prints six decimals, so the 1e-30 case reads "0.000000 vs 0.000000" in a
        // failure message.
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(MathExtensions::Approximately(c.a, c.b), c.expected);
        // Swapped operands must give the same answer, so the tolerance may not depend on which one
        // comes first.
        EXPECT_EQ(MathExtensions::Approximately(c.b, c.a), c.expected);
        EXPECT_EQ(MathExtensions::Approximately(static_cast<float>(c.a), static_cast<float>(c.b)), c.expected);
    }
}

// EXPECT_THROW also accepts types derived from std::runtime_error. Null arguments are enough here,
// as the calls are expected to fail anyway.
TEST(AndroidUtilsTest, EveryCallFailsOffAndroid) {
    EXPECT_THROW(AndroidUtils::GetCurrentActivity(), std::runtime_error);
    EXPECT_THROW(AndroidUtils::GetApplicationContext(), std::runtime_error);
    EXPECT_THROW(AndroidUtils::GetIntentFromActivity(nullptr), std::runtime_error);
    EXPECT_THROW(AndroidUtils::GetExtrasFromIntent(nullptr), std::runtime_error);
}

class KVFirebaseTest : public LogFixture {
protected:
    // Copies the message texts in log order, so a test can compare the whole log at once.
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& r : LogManagement::Records()) out.push_back(r.Message);
        return out;
    }
};

TEST_F(KVFirebaseTest, ResolvesOnceThenAnswersAlreadyResolved) {
    // The status before any check has run is a failure value, not Available.
    EXPECT_EQ(KVFirebase::dependencyStatus(), Platform::DependencyStatus::UnavailableOther);
    KVFirebase::CheckFirebaseDependencies();
    EXPECT_TRUE(KVFirebase::FirebaseDependenciesResolved());
    EXPECT_FALSE(KVFirebase::FirebaseDependenciesFailed());
    EXPECT_EQ(KVFirebase::dependencyStatus(), Platform::DependencyStatus::Available);
    EXPECT_EQ(KVFirebase::app(), Platform::HostedBackendApp::DefaultInstance());
    EXPECT_EQ(Platform::HostedBackendApp::LogLevel(), Platform::HostedBackendLogLevel::Verbose);  // debug build

    KVFirebase::CheckFirebaseDependencies();
    // Still one after two calls: once resolved, the second call only logs and starts no check.
    EXPECT_EQ(Platform::HostedBackendApp::DependencyChecksStarted(), 1);
    // Compares the full list and the exact texts, so an extra log line or a changed spelling fails
    // the test.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"[KVFirebase] Checking and Fixing dependecies ...",
                                                    "[KVFirebase] All Firebase dependencies resolved.",
                                                    "[KVFirebase] Dependencies already resolved"}));
    for (const auto& r : LogManagement::Records()) EXPECT_EQ(r.Level, LogLevel::Verbose);
}

TEST_F(KVFirebaseTest, FailedCheckIsLoggedAndRemembered) {
    Platform::HostedBackendApp::SetDependencyCheckResult(Platform::DependencyStatus::UnavailableMissing);
    // A failed check reaches the caller through the status and the log, not as an exception.
    EXPECT_NO_THROW(KVFirebase::CheckFirebaseDependencies());
    EXPECT_FALSE(KVFirebase::FirebaseDependenciesResolved());
    EXPECT_TRUE(KVFirebase::FirebaseDependenciesFailed());
    EXPECT_EQ(KVFirebase::app(), nullptr);
    const Log last = LastRecord();
    EXPECT_EQ(last.Level, LogLevel::Error);
    EXPECT_EQ(last.Message, "Could not resolve all Firebase dependencies. Dependency Status: UnavailableMissing");

    // A later check that succeeds clears the failure.
    Platform::HostedBackendApp::SetDependencyCheckResult(Platform::DependencyStatus::Available);
    KVFirebase::CheckFirebaseDependencies();
    EXPECT_TRUE(KVFirebase::FirebaseDependenciesResolved());
    EXPECT_FALSE(KVFirebase::FirebaseDependenciesFailed());
}

// Only a resolved result stops a new check, not one still under way. Both calls therefore queue a
// check, and releasing the two leaves the dependencies resolved.
TEST_F(KVFirebaseTest, SecondCallWhileCheckingStartsAnotherCheck) {
    Platform::HostedBackendApp::HoldDependencyChecks(true);
    KVFirebase::CheckFirebaseDependencies();
    KVFirebase::CheckFirebaseDependencies();
    EXPECT_FALSE(KVFirebase::FirebaseDependenciesResolved());
    EXPECT_EQ(Platform::HostedBackendApp::PendingDependencyChecks(), 2);
    EXPECT_EQ(Platform::HostedBackendApp::ReleaseDependencyChecks(), 2);
    EXPECT_TRUE(KVFirebase::FirebaseDependenciesResolved());
}

}  // namespace
}  // namespace KVKit
