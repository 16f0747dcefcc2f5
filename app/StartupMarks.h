#pragma once
#include "engine/core/Runtime.h"

namespace Quintara {

// Marks the start-up trace (engine/core/StartupTrace.h) at the first frame presented with the
// boot scene drawn, at the first one with the classic map taking input, and at the first one
// with the level screen shown. The frame's drawing is presented in the UI's render hook, so
// Attach comes after the UI's.
class StartupMarks {
public:
    // Whether the classic map is built and nothing covers it: no scene transition, no touch
    // lock, no loading cover.
    static bool MapTakesInput();
    // Whether the level screen is loaded and no scene transition covers it.
    static bool LevelScreenShown();

    // Adds the render hook; it removes itself once all three marks are made.
    static void Attach(Engine::Runtime& runtime);
};

}  // namespace Quintara
