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
class LevelHud {
public:
    LevelHud() = delete;

    static void Build(Engine::GameObject& canvasRoot, NonogramGraphics& screen);
};

}  // namespace Quintara::Nonogram
