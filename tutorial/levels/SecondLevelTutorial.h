#pragma once
#include <string>

#include "tutorial/levels/IntersectionAnimation.h"
#include "tutorial/levels/LevelTutorialGraphics.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial {

// The script of the second level: intersections of a line, shown on column 0 (a block of 4 in 5
// cells) and column 2 (a block of 3) with two short animations; 11 steps.
class SecondLevelTutorial : public LevelTutorialGraphics {
public:
    static constexpr const char* TemplateName = "SecondLevelTutorial";
    static constexpr const char* Step1LocaleKey = "NewTutorialPart2Step1LocaleKey";
    static constexpr const char* Step2LocaleKey = "NewTutorialPart2Step2LocaleKey";
    static constexpr const char* Step3LocaleKey = "NewTutorialPart2Step3LocaleKey";
    static constexpr const char* EndLocaleKey = "NewTutorialPart1Step5LocaleKey";

    // Set in the template: the templates of the two director animations.
    std::string IntersectionAnimationClue4 = IntersectionAnimation::Clue4TemplateName;
    std::string IntersectionAnimationClue3 = IntersectionAnimation::Clue3TemplateName;

    int TutorialLevel() const override { return 2; }

    static void BuildTemplate(Engine::GameObject& root);

protected:
    Engine::Routine InternalRun() override;
};

}  // namespace Quintara::Tutorial
