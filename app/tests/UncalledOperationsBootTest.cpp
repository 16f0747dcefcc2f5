// End to end: the start-up operations nothing calls in this edition, called on the real boot,
// reach the game's own login, shop, analytics and push module.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accounts/push/KVPushNotifications.h"
#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/tests/BootHarness.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVApp.h"
#include "startup/boot/GameInitialization.h"

namespace {

using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Initialization::GameInitialization;

TEST(UncalledOperationsBootTest, TheStartUpOperationsReachTheGamesOwnServices) {
    Engine::Testing::TempDir data;
    auto recorder = std::make_shared<AnalyticsRecorder>();
    std::vector<std::string> console;
    BootHarness::BootOptions options;
    options.before = [recorder] { Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder); };
    options.arrived = BootHarness::FirstSceneArrived;
    options.console = &console;
    BootHarness::Boot(data.Path(), options, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        runtime.Step(Engine::Testing::kFrame);
        recorder->Clear();
        const auto consoleBefore = console.size();

        GameInitialization::SendAnalytics();
        GameInitialization::InitializeUserProperties();
        GameInitialization::ForceRestorePurchases();
        std::vector<std::string> properties;
        for (const auto& r : recorder->OfKind(AnalyticsRecorder::Kind::UserProperty)) properties.push_back(r.name);
        // days_played only on the first call of a day; the others every time, in this order.
        std::erase(properties, "days_played");
        EXPECT_EQ(properties, (std::vector<std::string>{"experiment", "creation_date", "days_since_creation",
                                                        "cumulative_purchases", "notification_state"}));
        const std::vector<std::string> lines(console.begin() + static_cast<long>(consoleBefore), console.end());
        auto logged = [&lines](const std::string& part) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&part](const std::string& line) { return line.find(part) != std::string::npos; });
        };
        // No hosted backend answers off line, and this edition has no store side.
        EXPECT_EQ(logged("FirebaseLogin Status: Not Logged"), 1);
        EXPECT_EQ(logged("Purchases not restored."), 1);

        // One progress per campaign provider: classic and special.
        const auto progress = GameInitialization::ContentSteps()->ResourcesProviderProgress();
        EXPECT_EQ(progress.size(), 2u);
        for (const float p : progress) {
            EXPECT_GE(p, 0.0f);
            EXPECT_LE(p, 1.0f);
        }

        EXPECT_EQ(KVKit::KVApp::PushNotifications, nullptr);  // the framework's start builds none
        KVKit::KVApp::CreatePushNotifications(KVKit::KVApp::Auth);
        EXPECT_NE(
            std::dynamic_pointer_cast<KVKit::PushNotifications::KVPushNotifications>(KVKit::KVApp::PushNotifications),
            nullptr);
    });
}

}  // namespace
