// The persistence layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "persistence/files/PersistentOperationQueue.h"

// Named on the link line of every program that links persistence_testsupport, so the linker
// keeps this file although no code refers to it.
extern "C" const bool quintara_persistence_test_resets = Engine::Testing::TestResets::Add(
    3, "persistence", [] { Quintara::Persistence::PersistentOperationQueue::Clear(); });
