// The economy's process-wide state, put back after every test (engine/testsupport/TestResets.h).
#include "economy/KVShop.h"
#include "economy/ads/InterstitialAdController.h"
#include "economy/shop/QuintaraShop.h"
#include "engine/testsupport/TestResets.h"

// Named on the link line of every program that links economy_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_economy_test_resets = Engine::Testing::TestResets::Add(5, "economy", [] {
    Quintara::Economy::KVShop::ResetForTesting();
    Quintara::Economy::QuintaraShop::ResetForTesting();
    Quintara::Economy::Ads::InterstitialAdController::ResetForTesting();
});
