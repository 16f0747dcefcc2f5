#pragma once
#include "tutorial/levels/LevelTutorialGraphics.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial {

// A shorter intersections lesson on the cells of the second level, with no step analytics: it
// ends as soon as its last bubble closes, and the player finishes the level without it.
class IntersectionsTutorial : public LevelTutorialGraphics {
public:
    static constexpr const char* TemplateName = "IntersectionsTutorial";
    // Its texts are keyed by plain phrases.
    static constexpr const char* AttentionLocaleKey = "pay attention, essential";
    static constexpr const char* IntersectionsLocaleKey = "finding the intersections";
    static constexpr const char* SameColumnLocaleKey = "this column same";
    static constexpr const char* CompleteLocaleKey = "complete yourself";

    int TutorialLevel() const override { return 6; }
    void StartTutorial() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    Engine::Routine InternalRun() override;
};

}  // namespace Quintara::Tutorial
