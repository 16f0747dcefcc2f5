// The engine runtime's process-wide state, put back after every test (TestResets.h).
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/Time.h"
#include "engine/testsupport/TestResets.h"

// Named on the link line of every program that links engine_core_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_engine_core_test_resets = Engine::Testing::TestResets::Add(0, "engine core", [] {
    Engine::Debug::SetEcho(true);
    Engine::Application::Configure({});  // also drops the player preferences loaded from there
    Engine::Time::timeScale = 1.0f;
    Engine::Prefabs::Clear();
    Engine::SceneManager::ResetRegistryForTests();
    Engine::StartupTrace::ResetForTests();
});
