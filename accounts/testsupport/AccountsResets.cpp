// The accounts layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "accounts/AccountModules.h"
#include "accounts/kvlogin/AppleSignInBridge.h"
#include "engine/testsupport/TestResets.h"
#include "framework/app/InfoSetter.h"

// Named on the link line of every program that links accounts_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_accounts_test_resets = Engine::Testing::TestResets::Add(5, "accounts", [] {
    Quintara::Accounts::AppleSignInBridge::ResetForTesting();
    Quintara::Accounts::AccountModules::ResetForTesting();
    KVKit::InfoSetter::SetServices({});
});
