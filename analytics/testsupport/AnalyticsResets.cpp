// The analytics facade's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "analytics/KVAnalytics.h"
#include "analytics/app/Install.h"
#include "analytics/senders/AppsFlyerAppTracker.h"
#include "analytics/senders/SwrveClient.h"
#include "analytics/senders/SwrveEventsController.h"
#include "engine/testsupport/TestResets.h"

// Named on the link line of every program that links analytics_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_analytics_test_resets = Engine::Testing::TestResets::Add(3, "analytics", [] {
    Quintara::Analytics::KVAnalytics::DestroyInstance();  // its recorder and properties with it
    Quintara::Analytics::KVAnalytics::SetDeviceIdentifierProvider(nullptr);
    Quintara::Analytics::AppsFlyerWrapper::AppTracker::UseSdk(nullptr);
    Quintara::Analytics::SwrveClient::ResetForTesting();
    Quintara::Analytics::SwrveEventsController::ResetForTesting();
    KVKit::Install::ResetForTesting();
});
