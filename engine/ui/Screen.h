#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace Engine {

// The screen the game shows on, in pixels. The safe area is the part not covered by notches or
// rounded corners (origin bottom left, y up); on the desktop it is the whole screen unless a
// test or the developer options set one.
class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static void SetSafeArea(std::optional<Rect> area);
};

}  // namespace Engine
