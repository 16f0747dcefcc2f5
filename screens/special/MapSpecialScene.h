#pragma once
#include "presentation/art/UiStyle.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Quintara::Special {

// The special map scene ("map-special"/"MapSpecial"): the top bar with the coin counter, the
// strip of package cards with its page markers, the reward timeline and the coin flight. The
// card and marker templates are prefabs named here.
class MapSpecialScene {
public:
    static constexpr const char* PackageBlockTemplate = "MapSpecialPackageBlock";
    static constexpr const char* PageMarkerTemplate = "MapSpecialPageMarker";
    static constexpr float TopBarHeight = Art::UiStyle::TopBarHeight;
    // Room left at the bottom for the main menu bar (240 high), with a gap.
    static constexpr float MarkersFromBottom = 300;
    // The strip's centre above the screen's middle.
    static constexpr float StripLift = 80;
    // The card's face inside its 768-wide place on the strip.
    static constexpr float CardWidth = 720;
    static constexpr float CardHeight = 1180;
    // The reward timeline: the chest opens, the coins leave at CoinsAt, all is over at Duration.
    static constexpr double ChestOpenSeconds = 1.0;
    static constexpr double CoinsAt = 0.85;
    static constexpr double Duration = 3.0;

    static void RegisterScenes();
    static void RegisterTemplates();
    static void Build(Engine::Scene& scene);
    // A package card's look, on the root of its template.
    static void BuildPackageBlock(Engine::GameObject& root);
    static void BuildPageMarker(Engine::GameObject& root);
};

}  // namespace Quintara::Special
