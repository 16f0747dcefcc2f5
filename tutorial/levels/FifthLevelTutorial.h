#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/ui/KVBackKeyManager.h"
#include "tutorial/levels/LevelTutorialGraphics.h"

namespace Quintara::Tutorial {

// The script of the fifth level, the powerup lesson: the carousel opened under a spotlight, one
// powerup used from it, then the level played with every powerup free; 8 steps.
class FifthLevelTutorial : public LevelTutorialGraphics {
public:
    static constexpr const char* TemplateName = "FifthLevelTutorial";
    static constexpr const char* Step1LocaleKey = "NewTutorialPart5Step1LocaleKey";
    static constexpr const char* Step2LocaleKey = "NewTutorialPart5Step2LocaleKey";
    static constexpr const char* Step3LocaleKey = "NewTutorialPart5Step3LocaleKey";
    static constexpr const char* Tip1LocaleKey = "NewTutorialPart5Tip1LocaleKey";
    // The column whose clue the arrow of the last step points at.
    static constexpr int ArrowColumn = 9;

    // Set in the template: the free-powerup note, carrying a text-localize component.
    Engine::Ref<Engine::GameObject> logicToolsFreeText;
    // True while the carousel is open in the lesson and the level's back-key action is on top.
    bool duringPowerupSelection = false;

    int TutorialLevel() const override { return 5; }
    // The carousel in its tutorial state (the first powerup, all free, no video offer) first.
    void StartTutorial() override;
    // Leaves the carousel shown, unlocked and free, the note hidden.
    void EndTutorial() override;

    void LockPowerup(bool lockPowerup);
    // Ends at the next powerup run's end.
    Engine::Routine WaitForPowerup();
    void ShowFreePowerupStaticText();
    // Raises the note by the banner's height.
    void SetBannerSpace();
    void DismissFreePowerupStaticText();
    // Points at column 9's clue until the column is solved; not awaited.
    void ShowArrowWithoutAwaitingTrackedLine();

    static void BuildTemplate(Engine::GameObject& root);

protected:
    Engine::Routine InternalRun() override;

private:
    Engine::Routine TrackArrowColumn();
    void ShowPowerups();

    KVKit::KVBackKeyManager::Handle levelBackKey_ = 0;
};

}  // namespace Quintara::Tutorial
