#pragma once
#include "tutorial/levels/LevelTutorialGraphics.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial {

// The script of the third level: reading several clues at once (the full rows and column of the
// truck), crossing the cells that stay empty, and a column solved alone; 13 steps. It starts with
// the grid and every clue hidden.
class ThirdLevelTutorial : public LevelTutorialGraphics {
public:
    static constexpr const char* TemplateName = "ThirdLevelTutorial";
    static constexpr const char* Step1LocaleKey = "NewTutorialPart3Step1LocaleKey";
    static constexpr const char* Step2LocaleKey = "NewTutorialPart3Step2LocaleKey";
    static constexpr const char* Step3LocaleKey = "NewTutorialPart3Step3LocaleKey";
    static constexpr const char* Step4LocaleKey = "NewTutorialPart3Step4LocaleKey";
    static constexpr const char* EndLocaleKey = "NewTutorialPart1Step5LocaleKey";

    int TutorialLevel() const override { return 3; }
    void StartTutorial() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    Engine::Routine InternalRun() override;
};

}  // namespace Quintara::Tutorial
