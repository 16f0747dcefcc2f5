#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"

namespace Engine {

// A timeline of tweens and callbacks that plays as one tween. Tweens added to it belong to it
// (they no longer run on their own and cannot be controlled alone); add them before the
// sequence starts, and only tweens that have not started. A part does not touch its target
// before the sequence reaches it. The sequence's ease (linear unless set) bends its whole time.
class Sequence final : public Tween {
public:
    Sequence();

    // At the end of the sequence.
    Sequence& Append(const std::shared_ptr<Tween>& tween);
    // At the same time as the tween or callback added last by Append, Join or Insert.
    Sequence& Join(const std::shared_ptr<Tween>& tween);
    // At `atPosition` seconds from the start.
    Sequence& Insert(float atPosition, const std::shared_ptr<Tween>& tween);
    // A pause at the end.
    Sequence& AppendInterval(float seconds);
    // A callback at the end, or at `atPosition`; it runs when playback passes it (either way),
    // with the parts shown as they are at its position.
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atPosition, Callback callback);

    std::size_t PartCount() const { return items_.size(); }

protected:
    void Render(float position, bool jump) override;
    void Restarted() override;
    bool TargetsAlive() const override;
    void Release() override;

private:
    struct Item {
        float at = 0.0f;
        std::shared_ptr<Tween> tween;  // or a callback
        Callback callback;
    };
    bool CanAdd(const std::shared_ptr<Tween>& tween) const;
    void Add(Item item);
    // Shows the tween parts for a move of the eased position from `from` to `to`.
    void RenderParts(float from, float to, bool jump);

    std::vector<Item> items_;  // by position, in insertion order among equals
    float lastStart_ = 0.0f;
    float shown_;  // the eased position shown last
};

}  // namespace Engine
