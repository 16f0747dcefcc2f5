#pragma once
#include "tutorial/levels/LevelTutorialGraphics.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial {

// The script of the fourth level, a short reminder: one full column, then the level is the
// player's; 5 steps, the last one after the level's end.
class FourthLevelTutorial : public LevelTutorialGraphics {
public:
    static constexpr const char* TemplateName = "FourthLevelTutorial";
    static constexpr const char* Step1LocaleKey = "NewTutorialPart4Step1LocaleKey";
    static constexpr const char* EndLocaleKey = "NewTutorialPart1Step5LocaleKey";

    int TutorialLevel() const override { return 4; }

    static void BuildTemplate(Engine::GameObject& root);

protected:
    Engine::Routine InternalRun() override;
};

}  // namespace Quintara::Tutorial
