/*
 * Runs one calendar cell, which the calendar fills and which reports its clicks back to it. The
 * calendar must call Init before SetLevelDate, because the cell asks its owner for the day's
 * picture. The date stored there is also what the click handlers send back, while the state stored
 * by SetState is read again when the day is selected.
 */
#include "screens/daily/CalendarDayGraphics.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/daily/CalendarGraphics.h"
#include "screens/daily/DailyLevelSelectAnimationHashes.h"

namespace Quintara::Daily {

void CalendarDayGraphics::Awake() {
    // The click handlers hold a Ref and test it when the click comes, instead of relying on a raw
    // pointer to the cell.
    Engine::Ref<CalendarDayGraphics> self(this);
    if (lockedDayButton)
        lockedClick_ = lockedDayButton->onClick.Subscribe([self] {
            if (self) self->OnLockedButtonClicked();
        });
    if (unlockedDayButton)
        unlockedClick_ = unlockedDayButton->onClick.Subscribe([self] {
            if (self) self->OnUnlockedButtonClicked();
        });
}

void CalendarDayGraphics::Init(CalendarGraphics& owner) { calendarGraphics_ = Engine::Ref<CalendarGraphics>(&owner); }

void CalendarDayGraphics::SetState(CalendarDayState state) {
    const int trigger = DailyLevelSelectAnimationHashes::Of(state);
    // Thrown before anything is stored, so a rejected state leaves the cell with its former one.
    if (trigger == 0) throw std::out_of_range("CalendarDayGraphics::SetState: state out of range");
    dayState_ = state;
    // The state is kept even without an animator, since the calendar reads DayState when it moves
    // the selector.
    if (!animator) return;
    // Only the latest state plays: a cell set twice in one frame (a hidden week) keeps no earlier trigger.
    for (const auto other : {CalendarDayState::Locked, CalendarDayState::Unlocked, CalendarDayState::OtherMonth,
                             CalendarDayState::Unavailable, CalendarDayState::Inactive})
        if (other != state) animator->ResetTrigger(DailyLevelSelectAnimationHashes::Of(other));
    animator->SetTrigger(trigger);
}

void CalendarDayGraphics::SetLevelDate(const KVKit::DateTime& date) {
    levelDate_ = date;
    if (dayNumber) dayNumber->text = std::to_string(date.Day);
    // Only the day number is passed, so the calendar must already have switched to the month of
    // this date.
    if (dayImage) dayImage->sprite = calendarGraphics_ ? calendarGraphics_->DayPicture(date.Day) : nullptr;
}

const std::shared_ptr<Engine::Sprite>& CalendarDayGraphics::DayImage() const {
    // The method returns a reference, so the empty case needs an object that outlives the call.
    static const std::shared_ptr<Engine::Sprite> none;
    return dayImage ? dayImage->sprite : none;
}

void CalendarDayGraphics::Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void CalendarDayGraphics::EnableDayImage() {
    if (dayImage) dayImage->gameObject()->SetActive(true);
    PlaceDayNumber(true);
}
void CalendarDayGraphics::DisableDayImage() {
    if (dayImage) dayImage->gameObject()->SetActive(false);
    PlaceDayNumber(false);
}

void CalendarDayGraphics::PlaceDayNumber(bool overPicture) {
    if (!dayNumber) return;
    auto& place = dayNumber->gameObject()->rectTransform;
    // The original place is saved once, before the first move. Later calls start from it, so the
    // offset never adds up: with y 0 and an offset of 30, two calls in a row both give 30.
    if (!numberPlace_) numberPlace_ = NumberPlace{place.anchoredPosition, place.sizeDelta, dayNumber->fontSizeMax};
    // Above a solved picture the number moves to a small line at the top of the cell.
    place.anchoredPosition = overPicture ? numberPlace_->position + numberOffsetWithPicture : numberPlace_->position;
    place.sizeDelta = overPicture ? Engine::Vector2{numberPlace_->size.x, numberHeightWithPicture} : numberPlace_->size;
    dayNumber->fontSizeMax = overPicture ? numberFontSizeWithPicture : numberPlace_->fontSize;
    dayNumber->fontSize = dayNumber->fontSizeMax;
}
void CalendarDayGraphics::EnablePauseIcon() { Show(pauseIcon, true); }
void CalendarDayGraphics::DisablePauseIcon() { Show(pauseIcon, false); }
void CalendarDayGraphics::EnableDayNumber() {
    if (dayNumber) dayNumber->gameObject()->SetActive(true);
}
void CalendarDayGraphics::DisableDayNumber() {
    if (dayNumber) dayNumber->gameObject()->SetActive(false);
}

void CalendarDayGraphics::OnLockedButtonClicked() {
    if (!calendarGraphics_) return;
    calendarGraphics_->MoveDaySelector(levelDate_.Day);
    // Tested again because moving the selector runs its listeners. The day is selected first, so
    // the selection already matches the day on offer.
    if (calendarGraphics_) calendarGraphics_->OpenPastDailyOffer(levelDate_);
}

void CalendarDayGraphics::OnUnlockedButtonClicked() {
    if (calendarGraphics_) calendarGraphics_->MoveDaySelector(levelDate_.Day);
}

}  // namespace Quintara::Daily
