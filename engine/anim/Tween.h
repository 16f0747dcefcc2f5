#pragma once
#include <functional>
#include <memory>

#include "engine/anim/Easing.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

enum class LoopType {
    Restart,  // every loop starts again from the start
    Yoyo,     // every other loop runs backwards
};

// Something that changes over time: a property tween or a sequence of them. Tweens are made by
// the `Tweens` functions, run on the frame loop from the frame after the one they were made in,
// and are killed when they complete. Hold them as shared pointers: a killed tween stays a valid,
// inactive object.
//
// Timing: nothing happens during the delay; then each loop lasts Duration(false) seconds. Start
// values are read from the target on the first frame after the delay, so tweens appended one
// after another on the same property continue from each other.
//
// A tween tied to a target (property tweens made for an object, and any tween given SetTarget)
// stops without touching anything as soon as the target is destroyed; a sequence stops when any
// of its parts' targets is gone. No callback but OnKill runs then.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Delay and loops are refused (logged) once the tween has started or joined a
    // sequence, whose timing was laid out with them.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Plays `loops` times (-1: forever; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled time ignores Time::timeScale (menus that move while the game is paused).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Ties the tween's life to `target` as well (a sequence to the screen that owns it).
    Tween& SetTarget(Ref<Object> target);

    Tween& OnUpdate(Callback callback);        // every frame the tween moved
    Tween& OnStepComplete(Callback callback);  // at the end of every loop
    Tween& OnComplete(Callback callback);      // once, when the last loop ends
    Tween& OnKill(Callback callback);          // once, when the tween stops for any reason

    void Pause();
    void Play();
    // Stops the tween. With `complete`, it first goes to its end (the end of the current loop
    // when it loops forever), running the callbacks on the way and OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Sends the tween back to its start (start values restored where it had begun) and pauses it.
    void Rewind();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return parent_ != nullptr; }
    // One loop's duration, or all loops' (a negative value for infinite loops); delay excluded.
    float Duration(bool includeLoops = true) const;
    // Time played after the delay.
    float Elapsed() const { return position_; }
    int CompletedLoops() const { return completedLoops_; }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    bool IsUnscaledTime() const { return unscaled_; }
    Ease GetEase() const { return ease_; }
    const Ref<Object>& Target() const { return target_; }
    bool HasTarget() const { return hasTarget_; }

    // Moves a running, top-level tween on by `deltaSeconds` (the frame loop does this).
    void Advance(float deltaSeconds);
    // The frame in which the tween was made; it first moves in the frame after.
    int CreatedFrame() const { return createdFrame_; }
    // Seconds of its own clock (scaled or unscaled) until a top-level tween next changes what it
    // shows: 0 while it moves, the rest of its delay while it waits; negative when nothing would
    // change on its own (paused, killed, or run by a sequence).
    float NextChangeIn() const;

protected:
    Tween(float duration, Ease ease);

    // Shows the tween at `position` seconds into one loop, in [0, Duration(false)]. `jump`:
    // moved there without playing the way (no sequence callbacks).
    virtual void Render(float position, bool jump) = 0;
    // Called after a restarting loop has jumped back to its start.
    virtual void Restarted() {}
    // True while every target the tween would touch exists.
    virtual bool TargetsAlive() const;
    // Drops the callbacks once the tween is killed (they may hold what owns the tween).
    virtual void Release();

    float duration_ = 0.0f;
    Ease ease_ = Easing::Default;

private:
    friend class Sequence;

    // Shows the tween at `position` seconds after its delay, walking loop by loop.
    // Returns true when this call reached the end of the last loop.
    bool Goto(float position, bool jump);
    void RenderLoop(int loop, float local, bool jump);
    // Position inside a parent sequence, delay included.
    void GotoFromParent(float position, bool jump);
    // Total of one tween inside a sequence: delay plus its loops (an endless one counts once).
    float SpanInParent() const;
    void Finish();  // killed: OnKill, then Release
    bool CanChangeTiming() const;
    void Run(const Callback& callback);

    Ref<Object> target_;
    bool hasTarget_ = false;
    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    Callback onUpdate_, onStepComplete_, onComplete_, onKill_;

    Tween* parent_ = nullptr;
    int createdFrame_ = 0;
    float delayElapsed_ = 0.0f;
    bool delayDone_ = false;
    bool begun_ = false;     // rendered at least once
    float position_ = 0.0f;  // after the delay, over all loops
    int loop_ = 0;
    int completedLoops_ = 0;
    bool completed_ = false;
    bool paused_ = false;
    bool killed_ = false;
};

}  // namespace Engine
