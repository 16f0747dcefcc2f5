// The app layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "app/devtools/QAPanelsTool.h"
#include "engine/testsupport/TestResets.h"

// Named on the link line of every program that links app_testsupport, so the linker keeps this
// file although no code refers to it.
extern "C" const bool quintara_app_test_resets =
    Engine::Testing::TestResets::Add(12, "app", [] { Quintara::QATools::QAPanelsTool::Uninstall(); });
