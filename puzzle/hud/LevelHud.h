#pragma once

namespace Engine {
class GameObject;
}

namespace Quintara::Nonogram {

class NonogramGraphics;

// The level screen's heads-up display: the top bar (lives, timer, pause, help), the bottom bar
// (tools, undo, zoom), the level background and its sounds. The puzzle scene's builder calls
// Build once, after it has created the screen's canvas and the NonogramGraphics component and
// before the first frame; Build creates its views under `canvasRoot` and hands them to the screen
// (topHud, bottomHud and the other scene references it owns).
//
// What Build adds under `canvasRoot`: the backdrop as its first child (behind everything), the
// top bar (TopBarHeight units from the top edge) and the bottom bar (BottomBarHeight from the
// bottom edge) as later children, the powerup runner with its scene effects (own canvas over
// the level), the focus counter and the cell sounds (a NonogramAudio, which the board view finds
// with GetComponentInChildren). It also registers the level's popup scenes.
class LevelHud {
public:
    LevelHud() = delete;

    static constexpr float TopBarHeight = 280.0f;
    static constexpr float BottomBarHeight = 300.0f;
    // The row of buttons standing over the level just above the bottom bar (the skip offer at the
    // left, the powerups at the right): the board keeps out of it.
    static constexpr float ButtonRowHeight = 184.0f;

    static void Build(Engine::GameObject& canvasRoot, NonogramGraphics& screen);
};

}  // namespace Quintara::Nonogram
