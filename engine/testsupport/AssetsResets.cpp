// The engine assets' process-wide state, put back after every test (TestResets.h).
#include "engine/assets/Resources.h"
#include "engine/testsupport/TestResets.h"

// Named on the link line of every program that links engine_assets_testsupport, so the linker
// keeps this file although no code refers to it.
extern "C" const bool quintara_engine_assets_test_resets =
    Engine::Testing::TestResets::Add(0, "engine assets", [] { Engine::Resources::SetRoot({}); });
