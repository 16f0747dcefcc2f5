// The platform stand-ins' process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "platform/HostedBackendApp.h"
#include "platform/HostedBackendAuth.h"
#include "platform/HostedBackendStorage.h"
#include "platform/crash/CrashReporter.h"

// Named on the link line of every program that links platform_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_platform_test_resets = Engine::Testing::TestResets::Add(1, "platform", [] {
    Platform::HostedBackendStorage::ResetForTesting();
    Platform::HostedBackendAuth::ResetForTesting();
    Platform::HostedBackendApp::ResetForTesting();
    Platform::CrashReporter::ResetForTesting();
});
