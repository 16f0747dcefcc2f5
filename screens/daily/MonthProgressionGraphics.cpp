/*
 * Turns a date into a pair of counts, completed days and days in the month, and drives the bar,
 * the medals and the crown from it. The first display and each later month change both go through
 * Init, which takes the counts, cancels what the previous run left behind and starts the
 * UpdateGraphics routine. That routine awaits the milestones before the bar, but a milestone
 * reached just now runs the bar early, and barRan_ keeps it from running twice in one pass. The
 * locks taken at the start are released at the end of the routine, by the next Init or on
 * destruction, whichever comes first.
 */
#include "screens/daily/MonthProgressionGraphics.h"

#include <string>

#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyLevelSelectSceneArguments.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/timeline/MoveToTargetExtensionClip.h"
#include "presentation/timeline/MoveToTargetExtensionTrack.h"
#include "screens/daily/CalendarRules.h"
#include "screens/daily/MonthChangedSignal.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Daily {

using ServiceLocator::GameServices;

void MonthProgressionGraphics::Awake() {
    // The listener holds a Ref instead of a bare this, and tests it on each call, so a signal that
    // arrives after the object is gone does nothing.
    Engine::Ref<MonthProgressionGraphics> self(this);
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        monthChanged_ = dispatcher->AddScopedListener<MonthChangedSignal>([self](const MonthChangedSignal* signal) {
            if (self && signal) self->OnMonthChanged(*signal);
        });
    std::shared_ptr<Campaign::DailyLevelSelectSceneArguments> args;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        args = loader->GetSceneArguments<Campaign::DailyLevelSelectSceneArguments>(
            Constants::AssetBundleNames::DailyLevelSelect, Constants::SceneNames::DailyLevelSelect);
    // Has to be read before Init, which writes this color back to the bar; otherwise the first
    // Init would paint the bar with the field's default white.
    if (progressBarFill) progressBarFillBaseColor = progressBarFill->color;
    auto daily = GameServices::GetService<Campaign::IDailyCampaignProgression>();
    // The start date comes from the scene arguments, else from the campaign's clock, else from the
    // system clock. Animation needs the arguments, so without them the month is drawn at once in
    // its final state.
    const KVKit::DateTime start = args ? args->StartDate : (daily ? daily->Now() : KVKit::DateTime::Now());
    Init(start, args && args->AnimateMilestones);
}

// A destroyed object may leave a routine halfway, so the locks are released here; otherwise touch
// and the back key would stay blocked after the screen is gone.
void MonthProgressionGraphics::OnDestroy() {
    monthChanged_.Unsubscribe();
    if (barTween_) barTween_->Kill();
    if (flicker_) flicker_->Kill();
    UnlockUI();
}

void MonthProgressionGraphics::OnMonthChanged(const MonthChangedSignal& signal) { Init(signal.CurrentDateTime, false); }

// Without the campaign service, or without a package for the month, the completed count stays 0
// and the month is still drawn. ShownCompletedDays also gives 0 for a month that is still ahead,
// even if it has progress data.
void MonthProgressionGraphics::Init(const KVKit::DateTime& date, bool animate) {
    monthLevelsTotal = CalendarRules::DaysInMonth(date.Year, date.Month);
    int completed = 0;
    auto daily = GameServices::GetService<Campaign::IDailyCampaignProgression>();
    if (daily)
        if (auto package = daily->GetPackageResourcesProvider(date.Year, date.Month))
            completed = package->GetPackageProgression().CurrentCompletedLevels;
    const KVKit::DateTime now = daily ? daily->Now() : KVKit::DateTime::Now();
    monthLevelsCompleted = CalendarRules::ShownCompletedDays(date.Year, date.Month, now, completed);
    // Needs monthLevelsTotal of the new month, since the position depends on its length: on a bar
    // 620 wide, a 31-day month puts the pivot at 620 * 14 / 31 = 280.
    UpdateMedalsPosition();
    // A newer month replaces a running animation; its locks go with it.
    StopAllRoutines();
    if (barTween_) barTween_->Kill();
    if (flicker_) flicker_->Kill();
    // The flicker can be killed halfway between its two colors, so the base color is restored
    // before the new run starts.
    if (progressBarFill) progressBarFill->color = progressBarFillBaseColor;
    // A stopped routine never reaches its own UnlockUI. This has to come before StartRoutine, as
    // the new run takes its own lock.
    UnlockUI();
    StartRoutine(UpdateGraphics(animate));
}

void MonthProgressionGraphics::UpdateMedalsPosition() {
    if (!medalsPositionPivot || !progressBarBG) return;
    const float width = progressBarBG->gameObject()->rectTransform.sizeDelta.x;
    medalsPositionPivot->rectTransform.anchoredPosition.x = CalendarRules::MedalsPositionX(width, monthLevelsTotal);
}

// Takes a float count and returns the share of the month, such as 14 of 28 as 0.5. A month of zero
// days gives 0 instead of a division by zero.
float MonthProgressionGraphics::GetMonthProgressProportion(float levelsCompleted) const {
    return monthLevelsTotal > 0 ? levelsCompleted / static_cast<float>(monthLevelsTotal) : 0.0f;
}

Engine::Routine MonthProgressionGraphics::UpdateGraphics(bool animate) {
    // Both flags belong to one pass. If barRan_ kept its value from the previous month,
    // UpdateProgressBar would return at once and the bar would still show that month.
    settled_ = false;
    barRan_ = false;
    if (progressText)
        progressText->text = std::to_string(monthLevelsCompleted) + "/" + std::to_string(monthLevelsTotal);
    LockUI();
    co_await UpdateMilestones(animate);
    // Does nothing if a milestone has already run the bar in this pass; otherwise this is where
    // the bar gets its value.
    co_await UpdateProgressBar(animate);
    UnlockUI();
    settled_ = true;
}

// The milestones are awaited one after another, which lets the three medals share one director.
// With 14 days completed and animation on, bronze is set at once, silver plays its unlock, and
// gold and the crown are then set to locked.
Engine::Routine MonthProgressionGraphics::UpdateMilestones(bool animate) {
    co_await UpdateMilestone(animate, CalendarRules::BronzeMedalMilestone, bronzeMedal, bronzeMedalSprite,
                             medalMilestoneDirector);
    co_await UpdateMilestone(animate, CalendarRules::SilverMedalMilestone, silverMedal, silverMedalSprite,
                             medalMilestoneDirector);
    co_await UpdateMilestone(animate, CalendarRules::GoldMedalMilestone, goldMedal, goldMedalSprite,
                             medalMilestoneDirector);
    // The crown's target is the length of the month, so it takes 28 days in a common February and
    // 31 in December.
    co_await UpdateMilestone(animate, monthLevelsTotal, crownAnimator, crownSprite, crownMilestoneDirector);
}

Engine::Routine MonthProgressionGraphics::UpdateMilestone(bool animate, int targetDays,
                                                          Engine::Ref<Engine::Animator> animator,
                                                          std::shared_ptr<Engine::Sprite> sprite,
                                                          Engine::Ref<Engine::TimelineDirector> player) {
    if (!animator) co_return;
    // Only an exact match plays the unlock: at 15 days, silver is simply shown as unlocked.
    // Without a director the medal also takes the direct path below.
    if (animate && monthLevelsCompleted == targetDays && player) {
        // The milestone was just reached: the bar gets there first, then the medal flies in.
        co_await UpdateProgressBar(true);
        // The wait for the bar can last many frames, in which either object may be destroyed, so
        // both are tested again before they are dereferenced.
        if (!animator || !player) co_return;
        SetupUnlockingAnimation(*animator, sprite, *player);
        player->Play();
        animator->SetBool(UnlockedParameter, true);
        // The Ref is captured by value and tested on each poll, so the wait also ends if the
        // director is destroyed while it plays.
        auto playing = [player] { return player && player->state() == Engine::PlayState::Playing; };
        co_await Engine::WaitWhile(playing);
        if (bigAnimationMedal) bigAnimationMedal->gameObject()->SetActive(false);
        co_return;
    }
    // Writes false as well as true, because paging from a full month to one with fewer days
    // completed has to lock the medal again.
    animator->SetBool(UnlockedParameter, monthLevelsCompleted >= targetDays);
}

// Has to run before Play: the director is pointed at this medal first, then the large image gets
// the medal's sprite and is shown. UpdateMilestone hides that image when the timeline ends.
void MonthProgressionGraphics::SetupUnlockingAnimation(Engine::Animator& animator,
                                                       const std::shared_ptr<Engine::Sprite>& sprite,
                                                       Engine::TimelineDirector& player) {
    OverrideTimelineClipReferences(animator, player);
    if (bigAnimationMedal) {
        bigAnimationMedal->sprite = sprite;
        bigAnimationMedal->gameObject()->SetActive(true);
    }
}

// Points the timeline at the given medal in two ways: the move clips get its game object as their
// target, and the track with the medal's name gets its animator. As bronze, silver and gold use
// the same director, a skipped call would leave the previous medal bound.
void MonthProgressionGraphics::OverrideTimelineClipReferences(Engine::Animator& animator,
                                                              Engine::TimelineDirector& player) {
    if (!player.playableAsset) return;
    for (const auto& track : player.playableAsset->GetOutputTracks()) {
        // Tracks are chosen by type here and by name below. The tests are independent, so a track
        // that meets both gets both changes.
        if (dynamic_cast<Timeline::MoveToTargetExtensionTrack*>(track.get())) {
            for (const auto& clip : track->clips) {
                if (clip.displayName != moveToTargetClipName) continue;
                if (auto move = std::dynamic_pointer_cast<Timeline::MoveToTargetExtensionClip>(clip.asset))
                    player.SetReferenceValue(move->TargetPosition.exposedName, animator.gameObject());
            }
        }
        if (track->name == medalTrackAnimatorName) player.SetGenericBinding(track.get(), &animator);
    }
}

Engine::Routine MonthProgressionGraphics::UpdateProgressBar(bool animate) {
    // Without a fill image barRan_ stays false, which is harmless as every call then returns here.
    if (barRan_ || !progressBarFill) co_return;
    barRan_ = true;
    // With nothing completed there is no last step to play, and the animated path would start from
    // -1 days.
    if (!animate || monthLevelsCompleted <= 0) {
        progressBarFill->SetFillAmount(GetMonthProgressProportion(static_cast<float>(monthLevelsCompleted)));
        co_return;
    }
    // The bar starts one day short and grows to the current count: for 14 of 28 days it goes from
    // 13/28, about 0.46, to 0.5.
    progressBarFill->SetFillAmount(GetMonthProgressProportion(static_cast<float>(monthLevelsCompleted - 1)));
    flicker_ = Engine::Tweens::NewSequence();
    flicker_->Append(
        Engine::Tweens::ColorTo(*progressBarFill, progressBarAnimationFlickColor, progressBarAnimationFlickDuration));
    flicker_->Append(
        Engine::Tweens::ColorTo(*progressBarFill, progressBarFillBaseColor, progressBarAnimationFlickDuration));
    // The flicker repeats without end, so it stops only when it is killed: by the fill's
    // completion below, by the next Init or by OnDestroy.
    flicker_->SetLoops(-1);
    barTween_ =
        Engine::Tweens::FillTo(*progressBarFill, GetMonthProgressProportion(static_cast<float>(monthLevelsCompleted)),
                               progressBarAnimationDuration);
    Engine::Ref<MonthProgressionGraphics> self(this);
    barTween_->OnComplete([self] {
        if (!self) return;
        if (self->flicker_) self->flicker_->Kill();
        if (self->progressBarFill) self->progressBarFill->color = self->progressBarFillBaseColor;
    });
    // The wait holds its own pointer to this tween, so it keeps polling the tween it started even
    // if barTween_ is replaced.
    auto tween = barTween_;
    auto running = [tween] { return tween->IsActive(); };
    co_await Engine::WaitWhile(running);
}

// locked_ makes repeated calls harmless: one lock is taken at most, and UnlockUI gives back one
// only if it was taken. Cleanup code can therefore call UnlockUI at any time without releasing a
// lock held by someone else.
void MonthProgressionGraphics::LockUI() {
    if (locked_) return;
    locked_ = true;
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->LockTouch();
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PushLock();
}

void MonthProgressionGraphics::UnlockUI() {
    if (!locked_) return;
    locked_ = false;
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->ReleaseTouch();
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PopLock();
}

}  // namespace Quintara::Daily
