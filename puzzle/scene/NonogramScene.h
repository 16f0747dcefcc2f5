#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Quintara::Nonogram {

class NonogramGridBuilder;
class NonogramGraphics;
class NonogramZoomScrollView;

// The puzzle scene ("nonogram"/"Nonogram"): a portrait canvas over the safe area with the level
// background, the zoomable board area between the two bars (the board view, its clues and mini
// map), the level screen NonogramGraphics, and the heads-up display LevelHud builds.
//
// Canvas layout (reference 1080 x 1920 units, y up): the bars own the top LevelHud::TopBarHeight
// and the lowest LevelHud::BottomBarHeight units of the safe area; the board area lies between.
class NonogramScene {
public:
    NonogramScene() = delete;

    // Registers the builder under the scene's bundle and name.
    static void Register();
    static void Build(Engine::Scene& scene);

    // What the builder made, for tests and the benchmarks.
    struct Parts {
        Engine::GameObject* canvasRoot = nullptr;
        Engine::GameObject* safeArea = nullptr;
        NonogramGraphics* screen = nullptr;
        NonogramGridBuilder* board = nullptr;
        NonogramZoomScrollView* zoom = nullptr;
    };
    // The parts of the open puzzle scene; all null when none is open.
    static Parts Find();
};

}  // namespace Quintara::Nonogram
