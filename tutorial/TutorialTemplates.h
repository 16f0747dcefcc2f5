#pragma once
#include <string>

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial {

class GuidedTutorialGraphics;

// The templates of the levels' tutorials, registered under the names the levels' "Tutorial"
// fields give (engine Prefabs), so the puzzle screen can make the one its level names.
class TutorialTemplates {
public:
    TutorialTemplates() = delete;

    // Registers every tutorial template; the game calls it once at start-up with its scenes.
    static void RegisterTemplates();

    // What every guided template carries, built under its root and handed to the tutorial: the
    // tutorial's own canvas over the level, the input blocker, the spotlight, the painting hand,
    // the speech bubble and the arrow template.
    static void BuildGuidedParts(Engine::GameObject& root, GuidedTutorialGraphics& tutorial);

    // The template name of the arrow that guided tutorials copy.
    static constexpr const char* FocusArrowTemplateName = "TutorialFocusArrow";
    // The sorting order of a tutorial's canvas: over the level and its effects, under popups.
    static constexpr int CanvasSortingOrder = 60;
};

}  // namespace Quintara::Tutorial
