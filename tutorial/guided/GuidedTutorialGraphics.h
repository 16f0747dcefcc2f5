#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "framework/ui/KVBackKeyManager.h"
#include "nonogram/board/NonogramCellState.h"
#include "nonogram/board/NonogramToolButtons.h"
#include "nonogram/clues/LineType.h"
#include "tutorial/guided/AwaiterMoveNextStep.h"
#include "tutorial/guided/TutorialGraphics.h"
#include "tutorial/visuals/FocusArrow.h"

namespace Engine {
class TimelineDirector;
}

namespace Quintara::Nonogram {
class ClassicNonogramClueHolderGraphics;
class NonogramBoard;
class NonogramGridBuilder;
class NonogramBottomHud;
class NonogramCellGraphics;
class NonogramGraphics;
class NonogramMiniMap;
class NonogramTopHud;
class PowerupSelectorView;
class PowerupSystemGraphics;
}  // namespace Quintara::Nonogram

namespace Quintara::Tutorial {

class FocusSpotlight;
class PaintingHand;
class SpeechBubbleGraphics;

// The base of the level scripts: the library of steps they are written in (the mascot's speech
// bubble, the painting hand, the spotlight and arrows, tracking the player's moves), the step
// counter with its analytics, and skipping with a confirmation.
//
// Every step that waits is a routine the script awaits; it polls at once and then every 100 ms.
// A confirmed skip ends the tutorial from the wait the script is in (EndTutorial, virtual); the
// two waits on animations that take no token (the first level's) run to their end first and
// the tutorial then ends before the next step is marked. Listeners and back-key entries a step
// adds are this object's: they end with it.
class GuidedTutorialGraphics : public TutorialGraphics {
public:
    // How long a wait on an animation may take before it counts as a failure.
    static constexpr float AnimationTimeLimit = 10.0f;
    // The poll interval of every wait, in seconds.
    static constexpr float PollInterval = 0.1f;

    // Set in the tutorial template.
    Engine::Ref<SpeechBubbleGraphics> speechBubbleGraphics;
    // The template name of the arrow copied for every arrow shown.
    std::string focusArrowTemplate;
    Engine::Ref<FocusSpotlight> spotlight;
    Engine::Ref<Tutorial::PaintingHand> paintingHand;
    // When active it covers the board and swallows touches.
    Engine::Ref<Engine::GameObject> inputBlockerObject;

    void EndTutorial() override;
    // The tutorial's level number for the step counting.
    virtual int TutorialLevel() const = 0;
    // Prepares board and screen: a cleared board, every cell blocked, the no-mistakes rule on,
    // the tutorial layout with the skip button.
    virtual void StartTutorial();

    // Steps.
    // Counts one step and sends "tutorial_step_completed" and "tutorial_step_finished".
    void MarkStepCompletion();
    // Shows the bubble with the keys as pages, the grid locked; ends when the bubble closes.
    Engine::Routine ShowZuvoText(std::vector<std::string> localeKeys, bool dismissZuvo);
    // An arrow at an object; nothing for the anchor None.
    void SetArrowOnObject(Engine::GameObject* target, FocusArrow::Anchor anchor);
    // An arrow at an area in world coordinates (position and size).
    void SetArrowOnObject(Engine::Rect area, FocusArrow::Anchor anchor);
    void DismissArrows();
    void ShowClue(Nonogram::LineType lineType, const std::vector<int>& indexes);
    // The hand's demonstration over the picture cells of a line.
    void PaintLine(Nonogram::LineType lineType, int index, bool multiSegmentAnimation);
    // The hand over the given cell views; when it finishes, the spotlight is dismissed.
    void PaintingHand(std::vector<Nonogram::NonogramCellGraphics*> cells,
                      Nonogram::ClassicNonogramClueHolderGraphics* clue, bool multiSegmentAnimation,
                      bool preventClueColorize);
    void DismissHand();
    // Spotlights a line with its clue; ends when the spotlight is dismissed (the back key does).
    Engine::Routine SpotlightOnLine(Nonogram::LineType lineType, int index, std::function<void()> onClose);
    // Spotlights one control; ends when the spotlight is dismissed.
    Engine::Routine SpotlightOnObject(Engine::GameObject* target, std::function<void()> onClose);
    // Unlocks the lines and ends at the first attempted cell change at which all are solved.
    Engine::Routine TrackLines(Nonogram::LineType lineType, std::vector<int> indexes, bool explicity, bool showArrow);
    // Unlocks the cells, given as (column, row), and ends at the first attempted cell change at
    // which all of them are in state.
    Engine::Routine TrackCell(std::vector<std::pair<int, int>> positions, Nonogram::NonogramCellState state,
                              FocusArrow::Anchor arrowAnchor);
    Engine::Routine TrackToolSelected(Nonogram::NonogramToolButtons tool);
    // Ends at the next NonogramFinishedSignal.
    Engine::Routine WaitForLevelFinished();
    // Ends when the animation has stopped, was tapped or closed by the back key (within
    // AnimationTimeLimit, or the tutorial fails).
    Engine::Routine WaitForDirector(Engine::TimelineDirector* director);
    void DestroyCurrentDirector();
    // Ends once the condition holds (tested every 100 ms).
    Engine::Routine Awaiter(std::function<bool()> doneCheck);
    // Ends once the awaiter's flag is set.
    Engine::Routine AwaitFinishStep(std::shared_ptr<AwaiterMoveNextStep> awaiter);

    void EnableAssistMode();
    void DisableAssistMode();
    void EnforceBlockedByAssistOnBoard(bool enforce);
    void EnforceInputBlockerOnBoard(bool enforce);
    void SetupUIForTutorial();
    void TeardownUIForTutorial();
    void TeardownTutorialVisuals();
    // The skip button's action: asks for a confirmation, with mistakes allowed while it is open.
    void SkipTutorial();
    // The confirmation's action.
    void ConfirmSkipTutorial();

    // The number of steps of this tutorial marked so far.
    int CurrentStep() const { return currentStep; }
    const std::vector<Engine::Ref<FocusArrow>>& Arrows() const { return arrows; }

protected:
    void Awake() override;
    void OnDestroy() override;

    // How a wait treats the tutorial's token and time.
    struct WaitRules {
        bool useToken = true;  // a skip ends the tutorial from this wait
        float timeLimit = 0;   // seconds; 0 for none
        const char* what = "a step";
    };
    // The wait every step uses: tests at once, then every PollInterval seconds.
    Engine::Routine Wait(std::function<bool()> doneCheck, WaitRules rules);
    // After a wait that takes no token: ends the tutorial when the skip was confirmed meanwhile.
    Engine::Routine EndIfSkipped();

    // Listeners and back-key entries of this object, ended with it or when a step lets go.
    int AddListener(Engine::Subscription subscription);
    void RemoveListener(int id);
    KVKit::KVBackKeyManager::Handle AddBackKeyAction(std::function<void()> action);
    void RemoveBackKeyAction(KVKit::KVBackKeyManager::Handle handle);

    Nonogram::NonogramBoard* Board() const;
    Engine::GameObject* ClueHolderObject(Nonogram::LineType lineType, int index) const;
    Engine::GameObject* CellObject(int x, int y) const;

    // The puzzle screen's views, found when the object wakes.
    Engine::Ref<Nonogram::NonogramGraphics> nonogramGraphics;
    Engine::Ref<Nonogram::NonogramGridBuilder> boardGraphics;
    Engine::Ref<Nonogram::NonogramMiniMap> miniMap;
    Engine::Ref<Nonogram::NonogramBottomHud> bottomHud;
    Engine::Ref<Nonogram::PowerupSystemGraphics> powerupSystemGraphics;
    Engine::Ref<Nonogram::NonogramTopHud> topHud;
    Engine::Ref<Nonogram::PowerupSelectorView> powerupsGraphics;

    int currentStep = 0;
    std::vector<Engine::Ref<FocusArrow>> arrows;
    Engine::Ref<Engine::TimelineDirector> currentDirector;

private:
    // Ends at the first signal of this type after which `reached` holds (null: at the first
    // signal); its listener ends there too. Without a signal dispatcher it ends only with the
    // tutorial (a confirmed skip).
    template <typename Signal>
    Engine::Routine AwaitSignal(std::function<bool()> reached);

    void OnSkipPopupGone();
    // A copy of the arrow template under this object, kept in arrows; null when it has no arrow.
    FocusArrow* NewArrow();

    std::vector<Engine::Ref<Engine::GameObject>> arrowCopies_;
    std::map<int, Engine::Subscription> listeners_;
    int nextListener_ = 1;
    std::vector<KVKit::KVBackKeyManager::Handle> backKeyHandles_;
    KVKit::KVBackKeyManager::Handle directorBackKey_ = 0;
    int skipAction_ = 0;
    bool skipPopupOpen_ = false;
    bool assistBeforeSkip_ = false;
};

}  // namespace Quintara::Tutorial
