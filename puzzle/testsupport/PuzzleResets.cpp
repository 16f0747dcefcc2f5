// The puzzle layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "puzzle/analytics/NonogramStatisticsLogger.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/hud/PauseGraphics.h"

// Named on the link line of every program that links puzzle_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_puzzle_test_resets = Engine::Testing::TestResets::Add(8, "puzzle", [] {
    Quintara::Nonogram::PauseGraphics::InPause = false;
    Quintara::Nonogram::NonogramBottomHud::LastToolButtonClicked = Quintara::Nonogram::NonogramToolButtons::Pencil;
    Quintara::Analytics::NonogramStatisticsLogger::SetUtcNowProvider(nullptr);
});
