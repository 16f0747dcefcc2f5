/*
 * Turns elapsed time into a position over all loops and from there into calls of the derived
 * class's Render. A top-level tween is moved by Advance, which uses up the delay first, while a
 * nested one is moved by its sequence through GotoFromParent; both end in Goto, which walks loop
 * by loop and reports when the last loop has just ended. User callbacks can kill the tween at
 * almost any point, so killed_ is tested again after calls that may run them.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

Tween::Tween(float duration, Ease ease)
    : duration_(duration > 0.0f ? duration : 0.0f), ease_(ease), createdFrame_(Time::frameCount) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

// begun_ is first set in Goto, so a top-level tween still waiting in its delay accepts new timing.
bool Tween::CanChangeTiming() const {
    if (!begun_ && !parent_) return true;
    Debug::LogWarning("[Tween] Delay and loops are set before a tween starts or joins a sequence.");
    return false;
}

Tween& Tween::SetDelay(float seconds) {
    if (CanChangeTiming()) delay_ = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (CanChangeTiming()) {
        loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        loopType_ = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    target_ = std::move(target);
    hasTarget_ = true;
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (parent_) {
        Debug::LogWarning("[Tween] A tween inside a sequence is controlled by its sequence.");
        return;
    }
    paused_ = true;
}

void Tween::Play() {
    if (parent_) {
        Debug::LogWarning("[Tween] A tween inside a sequence is controlled by its sequence.");
        return;
    }
    paused_ = false;
    // The runner may have passed it already this frame; the next frame moves it.
    if (!killed_)
        if (Runtime* runtime = Runtime::Current()) runtime->RequestFrame();
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return -1.0f;
    return duration_ * static_cast<float>(loops_);
}

float Tween::NextChangeIn() const {
    if (killed_ || paused_ || parent_) return -1.0f;
    if (!delayDone_ && delayElapsed_ < delay_) return delay_ - delayElapsed_;
    return 0.0f;
}

// hasTarget_ tells a tween that never had a target, which counts as alive, from one whose target
// was destroyed and left target_ empty.
bool Tween::TargetsAlive() const { return !hasTarget_ || static_cast<bool>(target_); }

void Tween::Release() {
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

void Tween::Run(const Callback& callback) {
    if (!callback) return;
    Callback copy = callback;  // the callback may replace itself or kill the tween
    copy();
}

void Tween::Advance(float deltaSeconds) {
    if (killed_ || parent_) return;
    // Tested before the pause, so a paused tween also ends once its target is gone.
    if (!TargetsAlive()) {
        Kill(false);
        return;
    }
    if (paused_ || deltaSeconds <= 0.0f) return;
    const auto self = weak_from_this().lock();  // callbacks may drop the last other owner
    float position;
    if (!delayDone_) {
        delayElapsed_ += deltaSeconds;
        if (delayElapsed_ < delay_) return;
        delayDone_ = true;
        // Time beyond the delay is carried into the first loop: with a delay of 0.5, 0.48 elapsed
        // and a step of 0.05, it starts at 0.03.
        position = delayElapsed_ - delay_;
    } else {
        position = position_ + deltaSeconds;
    }
    const bool completedNow = Goto(position, false);
    if (killed_) return;
    Run(onUpdate_);
    if (killed_) return;
    if (completedNow) {
        Run(onComplete_);
        Finish();
    }
}

// With duration 2 and 3 loops, position 5 gives loop 2, local 1. Position 6 is the end: the
// division gives loop 3, which is held at 2, so local becomes 2 and the last loop's end is shown
// instead of the start of a fourth. A finite tween of zero duration is done at once but still
// walks through its loops.
bool Tween::Goto(float position, bool jump) {
    if (position < 0.0f) position = 0.0f;
    const bool endless = loops_ < 0;
    const float total = endless ? 0.0f : duration_ * static_cast<float>(loops_);
    const bool done = !endless && position >= total;
    if (done) position = total;
    begun_ = true;

    int loop = 0;
    float local = 0.0f;
    if (duration_ > 0.0f) {
        loop = static_cast<int>(std::floor(position / duration_));
        if (!endless && loop > loops_ - 1) loop = loops_ - 1;
        local = position - duration_ * static_cast<float>(loop);
        if (local < 0.0f) local = 0.0f;
        if (local > duration_) local = duration_;
    } else if (done) {
        loop = loops_ - 1;
    }

    // A long frame may cross several loops. Every crossed one is shown at its end and reported
    // before the next begins, so no OnStepComplete is lost unless this is a jump.
    while (loop_ < loop) {
        RenderLoop(loop_, duration_, jump);
        if (killed_) return false;
        ++loop_;
        ++completedLoops_;
        if (!jump) Run(onStepComplete_);
        if (killed_) return false;
        if (loopType_ == LoopType::Restart) {
            RenderLoop(loop_, 0.0f, true);
            Restarted();
        }
    }
    // Moving back undoes loops in reverse: the later loop is put at its start before the earlier
    // one is entered at its end.
    while (loop_ > loop) {
        RenderLoop(loop_, 0.0f, jump);
        if (killed_) return false;
        --loop_;
        --completedLoops_;
        if (loopType_ == LoopType::Restart) RenderLoop(loop_, duration_, true);
    }
    RenderLoop(loop, local, jump);
    if (killed_) return false;
    position_ = position;

    if (done) {
        // Staying at the end completes nothing twice; moving back before it clears completed_, so
        // the end can be reached anew.
        if (completed_) return false;
        completed_ = true;
        // The walk above stops at index loops_ - 1, so the last loop is counted here.
        completedLoops_ = loops_;
        if (!jump) Run(onStepComplete_);
        return !killed_;
    }
    completed_ = false;
    return false;
}

// Odd loops of a Yoyo are mirrored: with duration 2, local 0.5 in loop 1 renders 1.5.
void Tween::RenderLoop(int loop, float local, bool jump) {
    const bool backwards = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
    Render(backwards ? duration_ - local : local, jump);
}

float Tween::SpanInParent() const {
    const float loops = loops_ < 0 ? 1.0f : static_cast<float>(loops_);
    return delay_ + duration_ * loops;
}

void Tween::GotoFromParent(float position, bool jump) {
    position -= delay_;
    // Still inside the delay. A tween that has begun is put back to its start; one that hasn't is
    // left alone, so its target isn't touched early.
    if (position < 0.0f) {
        if (begun_) Goto(0.0f, jump);
        return;
    }
    const bool completedNow = Goto(position, jump);
    if (killed_ || jump) return;
    Run(onUpdate_);
    if (completedNow && !killed_) Run(onComplete_);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (parent_) {
        Debug::LogWarning("[Tween] A tween inside a sequence is controlled by its sequence.");
        return;
    }
    const auto self = weak_from_this().lock();
    if (complete && !completed_ && TargetsAlive()) {
        delayDone_ = true;
        if (loops_ < 0) {
            // An endless tween completes at the end of the loop it is in.
            if (!begun_) Goto(0.0f, false);
            if (killed_) return;
            // Goto never reports an endless tween as done, so the end of the current loop is
            // rendered directly.
            RenderLoop(loop_, duration_, false);
            if (killed_) return;
            completed_ = true;
        } else {
            Goto(Duration(true), false);
            if (killed_) return;
        }
        Run(onComplete_);
        if (killed_) return;
    }
    Finish();
}

void Tween::Finish() {
    if (killed_) return;
    // Set before OnKill runs, so a Kill from inside that callback returns at once and OnKill can't
    // run twice.
    killed_ = true;
    Run(onKill_);
    Release();
}

void Tween::Rewind() {
    if (parent_) {
        Debug::LogWarning("[Tween] A tween inside a sequence is controlled by its sequence.");
        return;
    }
    if (killed_) return;
    // Jumps back without step callbacks. begun_ stays true, so delay and loops remain locked,
    // though the delay is waited out again after Play.
    if (begun_ && TargetsAlive()) Goto(0.0f, true);
    position_ = 0.0f;
    delayElapsed_ = 0.0f;
    delayDone_ = false;
    completed_ = false;
    paused_ = true;
}

}  // namespace Engine
