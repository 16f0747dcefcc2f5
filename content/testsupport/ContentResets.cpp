// The content layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "content/bundles/BundleResources.h"
#include "engine/testsupport/TestResets.h"

// Named on the link line of every program that links content_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_content_test_resets =
    Engine::Testing::TestResets::Add(5, "content", [] { Quintara::Content::BundleResources::SetProvider(nullptr); });
