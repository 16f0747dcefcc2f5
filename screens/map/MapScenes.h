#pragma once
#include <string>

#include "presentation/art/UiStyle.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Quintara::Map {

class MapGraphics;

// The map scenes: the classic map ("map-classic"/"MapClassic"), registered, and the expert map,
// built the same way but not registered while the game has no expert campaign. The templates of
// the blocks and buttons are prefabs named here.
class MapScenes {
public:
    static void RegisterScenes();
    // Builds a map screen of the given kind into the scene.
    static void BuildClassicMap(Engine::Scene& scene);
    static void BuildExpertMap(Engine::Scene& scene);
    // Registers the block and button templates (done by RegisterScenes).
    static void RegisterTemplates();
    // The map screen of the open scene, or null.
    static MapGraphics* Find();

    static constexpr float BlockHeight = 500;
    static constexpr float PathWidth = 720;  // between the left and the right border of a block
    static constexpr float TopBarHeight = Art::UiStyle::TopBarHeight;
};

}  // namespace Quintara::Map
