#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "framework/time/DateTime.h"

namespace Engine {
class Animator;
class GameObject;
class Image;
class Sequence;
class Sprite;
class Text;
class TimelineDirector;
class Tween;
}  // namespace Engine

namespace Quintara::Daily {

class MonthChangedSignal;

// The daily calendar's month progress: completed days of the shown month as a bar, with medals
// at 7, 14 and 21 days and a crown for the whole month. After a daily level was just completed it
// plays the bar's last step and the unlock of a medal just earned, with touch and the back key
// locked meanwhile.
class MonthProgressionGraphics : public Engine::Behaviour {
public:
    static constexpr const char* moveToTargetClipName = "MoveToMedal";
    static constexpr const char* medalTrackAnimatorName = "MedalAnimator";
    static constexpr const char* UnlockedParameter = "Unlocked";

    Engine::Ref<Engine::Image> progressBarBG;
    Engine::Ref<Engine::Image> progressBarFill;
    Engine::Ref<Engine::Animator> bronzeMedal;
    Engine::Ref<Engine::Animator> silverMedal;
    Engine::Ref<Engine::Animator> goldMedal;
    Engine::Ref<Engine::Animator> crownAnimator;
    Engine::Ref<Engine::GameObject> medalsPositionPivot;
    Engine::Ref<Engine::TimelineDirector> medalMilestoneDirector;
    Engine::Ref<Engine::TimelineDirector> crownMilestoneDirector;
    std::shared_ptr<Engine::Sprite> bronzeMedalSprite;
    std::shared_ptr<Engine::Sprite> silverMedalSprite;
    std::shared_ptr<Engine::Sprite> goldMedalSprite;
    std::shared_ptr<Engine::Sprite> crownSprite;
    Engine::Ref<Engine::Image> bigAnimationMedal;
    // The days count over the bar ("9/31"); may be empty.
    Engine::Ref<Engine::Text> progressText;
    float progressBarAnimationDuration = 1.0f;
    Engine::Color progressBarAnimationFlickColor = Engine::Color::white();
    float progressBarAnimationFlickDuration = 0.2f;
    Engine::Color progressBarFillBaseColor = Engine::Color::white();
    int monthLevelsCompleted = 0;
    int monthLevelsTotal = 0;

    void Init(const KVKit::DateTime& date, bool animate);
    void OnMonthChanged(const MonthChangedSignal& signal);
    void UpdateMedalsPosition();
    float GetMonthProgressProportion(float levelsCompleted) const;
    Engine::Routine UpdateGraphics(bool animate);
    Engine::Routine UpdateProgressBar(bool animate);
    Engine::Routine UpdateMilestones(bool animate);
    Engine::Routine UpdateMilestone(bool animate, int targetDays, Engine::Ref<Engine::Animator> animator,
                                    std::shared_ptr<Engine::Sprite> sprite,
                                    Engine::Ref<Engine::TimelineDirector> player);
    void SetupUnlockingAnimation(Engine::Animator& animator, const std::shared_ptr<Engine::Sprite>& sprite,
                                 Engine::TimelineDirector& player);
    void OverrideTimelineClipReferences(Engine::Animator& animator, Engine::TimelineDirector& player);
    void LockUI();
    void UnlockUI();

    // The last UpdateGraphics ran to its end.
    bool IsSettled() const { return settled_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription monthChanged_;
    std::shared_ptr<Engine::Tween> barTween_;
    std::shared_ptr<Engine::Sequence> flicker_;
    bool barRan_ = false;
    bool locked_ = false;
    bool settled_ = false;
};

}  // namespace Quintara::Daily
