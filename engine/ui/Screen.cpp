/*
 * Reads the screen size from Canvas on each call and keeps one process-wide safe area, which is
 * cut to the screen when read, not when set, so it stays valid after a resize.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
std::optional<Rect> g_safeArea;
}

int Screen::width() { return static_cast<int>(std::lround(Canvas::ScreenSize().x)); }
int Screen::height() { return static_cast<int>(std::lround(Canvas::ScreenSize().y)); }

Rect Screen::safeArea() {
    const Rect screen{0, 0, Canvas::ScreenSize().x, Canvas::ScreenSize().y};
    if (!g_safeArea) return screen;
    // Kept inside the screen, whatever it was set to.
    const float x0 = std::clamp(g_safeArea->x, 0.0f, screen.width);
    const float y0 = std::clamp(g_safeArea->y, 0.0f, screen.height);
    // Clamped from x0 up, so an area wholly off the screen gives zero width, not a negative one.
    const float x1 = std::clamp(g_safeArea->xMax(), x0, screen.width);
    const float y1 = std::clamp(g_safeArea->yMax(), y0, screen.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetSafeArea(std::optional<Rect> area) { g_safeArea = area; }

}  // namespace Engine
