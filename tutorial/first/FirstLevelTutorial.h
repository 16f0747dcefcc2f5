#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "tutorial/guided/GuidedTutorialGraphics.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial {

class PixelArtRenderer;

// The script of the first level: the mascot, the picture drawn as pixel art, two painting
// demonstrations, three columns painted, the tool buttons, one cell crossed, two rows solved,
// then the rest of the level free. 17 steps; the timer stays hidden to the level's end.
class FirstLevelTutorial : public GuidedTutorialGraphics {
public:
    static constexpr const char* TemplateName = "FirstLevelTutorial";
    static constexpr const char* Step0LocaleKey = "NewTutorialPart1Step0LocaleKey";
    static constexpr const char* Step1LocaleKey = "NewTutorialPart1Step1LocaleKey";
    static constexpr const char* Step2LocaleKey = "NewTutorialPart1Step2LocaleKey";
    static constexpr const char* Step3LocaleKey = "NewTutorialPart1Step3LocaleKey";
    static constexpr const char* Step4LocaleKey = "NewTutorialPart1Step4LocaleKey";
    static constexpr const char* Step5LocaleKey = "NewTutorialPart1Step5LocaleKey";

    // Set in the template.
    Engine::Ref<PixelArtRenderer> pixelArtDrawer;
    // Presents the tool buttons; its object is inactive until the script shows it.
    Engine::Ref<Engine::Animator> onboardingButtons;

    int TutorialLevel() const override { return 1; }
    void StartTutorial() override;
    void EndTutorial() override;

    Engine::Routine DrawPixelArt();
    Engine::Routine ShowButtonsAnimation();
    void DismissButtonsAnimation();

    // Builds the template under its root.
    static void BuildTemplate(Engine::GameObject& root);

protected:
    Engine::Routine InternalRun() override;

private:
    KVKit::KVBackKeyManager::Handle buttonsBackKey_ = 0;
};

}  // namespace Quintara::Tutorial
